#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/IndexPath.h"
#include "platform/lists/TableViewDataSource.h"
#include "platform/lists/TableViewDelegate.h"

namespace ui {
class TableView;
}

namespace test {

// A table's data source and delegate for tests: sections of rows of given
// heights, optional header titles, header heights and header views, all
// changeable between reloads. Every question and report is logged.
// Rows are "row" prototype cells (made here) whose text label shows "S.R".
class TableFixture : public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public std::enable_shared_from_this<TableFixture> {
public:
    static constexpr const char* kReuseIdentifier = "row";

    struct Section {
        std::vector<double> rowHeights;
        std::optional<std::string> title;
        std::optional<double> headerHeight;
        // When set the delegate answers a header view of its own: green,
        // tagged 1000 + section.
        bool headerView = false;
    };

    // Sections of `rows` rows each, every row `rowHeight` points high.
    static std::shared_ptr<TableFixture> uniform(std::vector<int> rows, double rowHeight);

    // Registers the prototype and becomes the table's data source and delegate.
    void attach(ui::TableView& table);

    std::vector<Section> sections;
    // "select S R" and "deselect S R", in the order reported.
    std::vector<std::string> reports;
    // How many rows the table had selected at each report.
    std::vector<std::size_t> selectedAtReports;
    // Index paths asked for cells, in order.
    std::vector<ui::IndexPath> cellRequests;
    // Times the row count of any section was asked.
    int rowCountQuestions = 0;
    // Cells made by the prototype (not reused ones).
    int cellsMade = 0;

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
};

// "S.R", as the fixture's rows show it.
std::string rowText(const ui::IndexPath& path);

}  // namespace test
