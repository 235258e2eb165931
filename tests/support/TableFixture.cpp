/*
 * Answers a table's questions from the plain `sections` data and records what it was asked and
 * told. attach() links the two; after that the table drives everything. A test changes `sections`,
 * lets the table reload, then reads the counters and logs. Lookups use at(), so a section or row
 * out of range throws instead of reading stray memory.
 */
#include "support/TableFixture.h"

#include "platform/core/Color.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"

namespace test {

// Section 1, row 4 gives "1.4".
std::string rowText(const ui::IndexPath& path) { return std::to_string(path.section) + "." + std::to_string(path.row); }

// Rows {3, 0} give two sections, the second one empty. Counts must not be negative: the cast to
// size_t would turn them into huge sizes.
std::shared_ptr<TableFixture> TableFixture::uniform(std::vector<int> rows, double rowHeight) {
    auto fixture = std::make_shared<TableFixture>();
    for (int count : rows)
        fixture->sections.push_back({std::vector<double>(static_cast<std::size_t>(count), rowHeight), {}, {}, false});
    return fixture;
}

void TableFixture::attach(ui::TableView& table) {
    // The table holds on to this closure, so it gets a weak pointer that does not keep the fixture
    // alive; cells can still be made after the fixture is gone.
    std::weak_ptr<TableFixture> weak = weak_from_this();
    table.registerPrototype(kReuseIdentifier, [weak] {
        if (auto fixture = weak.lock()) ++fixture->cellsMade;
        return ui::TableViewCell::create();
    });
    // shared_from_this() throws unless a shared_ptr already owns the fixture, so make it with
    // uniform() or make_shared.
    table.setDataSource(shared_from_this());
    table.setDelegate(shared_from_this());
}

std::int64_t TableFixture::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<std::int64_t>(sections.size());
}

std::int64_t TableFixture::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    ++rowCountQuestions;
    return static_cast<std::int64_t>(sections.at(static_cast<std::size_t>(section)).rowHeights.size());
}

std::shared_ptr<ui::TableViewCell> TableFixture::cellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
    cellRequests.push_back(indexPath);
    auto cell = table.dequeueReusableCellWithIdentifier(kReuseIdentifier, indexPath);
    // Set on every request, because a reused cell still carries the text of its former row.
    cell->textLabel()->setText(rowText(indexPath));
    return cell;
}

std::optional<std::string> TableFixture::titleForHeaderInSection(ui::TableView&, std::int64_t section) {
    return sections.at(static_cast<std::size_t>(section)).title;
}

double TableFixture::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return sections.at(static_cast<std::size_t>(indexPath.section))
        .rowHeights.at(static_cast<std::size_t>(indexPath.row));
}

std::optional<double> TableFixture::heightForHeaderInSection(ui::TableView&, std::int64_t section) {
    return sections.at(static_cast<std::size_t>(section)).headerHeight;
}

std::shared_ptr<ui::View> TableFixture::viewForHeaderInSection(ui::TableView&, std::int64_t section) {
    // Null means that the section has no header view of its own.
    if (!sections.at(static_cast<std::size_t>(section)).headerView) return nullptr;
    auto header = ui::View::create();
    header->setBackgroundColor(ui::Color(0, 0.5, 0, 1));
    // Lets a test find a header by its section: section 2 is tagged 1002.
    header->setTag(1000 + section);
    return header;
}

void TableFixture::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    reports.push_back("select " + std::to_string(indexPath.section) + " " + std::to_string(indexPath.row));
    // Read during the report, to show whether the selection had already changed by then. One entry
    // goes in per report, so both lists share their indices.
    selectedAtReports.push_back(table.indexPathsForSelectedRows().size());
}

void TableFixture::didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    reports.push_back("deselect " + std::to_string(indexPath.section) + " " + std::to_string(indexPath.row));
    selectedAtReports.push_back(table.indexPathsForSelectedRows().size());
}

}  // namespace test
