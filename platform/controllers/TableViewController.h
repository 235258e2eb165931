#pragma once

#include <memory>

#include "platform/controllers/ViewController.h"
#include "platform/lists/TableView.h"

namespace ui {

class RefreshControl;

// A screen whose root view is a table, with the controller as the table's
// data source and delegate. From the template its scene's root is a
// tableView; made in code, it makes a table of the given style the size of
// the screen. Each time the screen is about to appear it deselects the
// selected rows (animated), unless told not to.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableView::Style style = TableView::Style::Plain) : style_(style) {}

    // The root view, loading it first if needed.
    std::shared_ptr<TableView> tableView();
    // The table's refresh control.
    std::shared_ptr<RefreshControl> refreshControl();
    void setRefreshControl(const std::shared_ptr<RefreshControl>& control);
    bool clearsSelectionOnViewWillAppear() const { return clearsSelectionOnViewWillAppear_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelectionOnViewWillAppear_ = clears; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    std::string rootViewProblem(const View& root) const override;

    // No rows until a subclass says otherwise.
    std::int64_t numberOfRowsInSection(TableView& table, std::int64_t section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override;

private:
    TableView::Style style_;
    bool clearsSelectionOnViewWillAppear_ = true;
};

}  // namespace ui
