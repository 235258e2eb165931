#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/IndexPath.h"

namespace ui {

class TableView;
class TableViewCell;

// What a table asks of the object that supplies its rows. A table holds its
// data source weakly. Without the defaults: one section, no header titles.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual std::int64_t numberOfSectionsInTableView(TableView& /*table*/) { return 1; }
    virtual std::int64_t numberOfRowsInSection(TableView& table, std::int64_t section) = 0;
    // Usually a cell dequeued from `table`; null shows nothing for the row.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) = 0;
    // A section with a title has a header: the delegate's header view, or else
    // the table's default header label showing the title.
    virtual std::optional<std::string> titleForHeaderInSection(TableView& /*table*/, std::int64_t /*section*/) {
        return std::nullopt;
    }
};

}  // namespace ui
