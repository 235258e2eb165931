#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/IndexPath.h"

namespace ui {

class TableView;
class View;

// What a table asks of and tells its delegate. A table holds its delegate
// weakly. Without the defaults: rows of the table's row height, headers only
// for titled sections, sized to the table's section header height.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // In points.
    virtual double heightForRowAtIndexPath(TableView& table, const IndexPath& indexPath);
    // In points; none: the table's section header height for a section with a
    // title, else no header. A section without a title needs a height here
    // for its header view to show.
    virtual std::optional<double> heightForHeaderInSection(TableView& /*table*/, std::int64_t /*section*/) {
        return std::nullopt;
    }
    // Asked each time the section's header comes on show; null: the default
    // header label, if the section has a title. The table sizes the view.
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& /*table*/, std::int64_t /*section*/) {
        return nullptr;
    }
    // A tap selected the row (after the old selection was reported deselected).
    virtual void didSelectRowAtIndexPath(TableView& /*table*/, const IndexPath& /*indexPath*/) {}
    // A tap deselected the row.
    virtual void didDeselectRowAtIndexPath(TableView& /*table*/, const IndexPath& /*indexPath*/) {}
};

}  // namespace ui
