/*
 * Builds or adopts a table as the root view and hooks it back to this controller. The refresh
 * control accessors and the deselection before appearing go through tableView(), a cast of view(),
 * so they do nothing or give null when the root view is no table. Subclasses override the row and
 * cell methods to fill it.
 */
#include "platform/controllers/TableViewController.h"

#include "platform/lists/TableViewCell.h"
#include "platform/views/Screen.h"

namespace ui {

std::shared_ptr<TableView> TableViewController::tableView() { return std::dynamic_pointer_cast<TableView>(view()); }

std::shared_ptr<RefreshControl> TableViewController::refreshControl() {
    auto table = tableView();
    return table ? table->refreshControl() : nullptr;
}

void TableViewController::setRefreshControl(const std::shared_ptr<RefreshControl>& control) {
    if (auto table = tableView()) table->setRefreshControl(control);
}

void TableViewController::loadView() {
    ViewController::loadView();
    // Asks isViewLoaded() because view() would call loadView again while no view is set. From here
    // on view() just returns the root view.
    if (!isViewLoaded()) setView(TableView::create(Screen::mainScreen().bounds(), style_));
    if (auto table = std::dynamic_pointer_cast<TableView>(view())) {
        table->setDataSource(sharedAs<TableViewDataSource>());
        table->setDelegate(sharedAs<TableViewDelegate>());
    }
}

void TableViewController::viewWillAppear(bool animated) {
    if (!clearsSelectionOnViewWillAppear_ || !isViewLoaded()) return;
    auto table = tableView();
    if (!table) return;
    for (const auto& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, animated);
}

std::string TableViewController::rootViewProblem(const View& root) const {
    return dynamic_cast<const TableView*>(&root) ? "" : "needs a tableView as its root view";
}

std::int64_t TableViewController::numberOfRowsInSection(TableView&, std::int64_t) { return 0; }

std::shared_ptr<TableViewCell> TableViewController::cellForRowAtIndexPath(TableView&, const IndexPath&) {
    return nullptr;
}

}  // namespace ui
