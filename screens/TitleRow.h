#pragma once

#include <memory>

#include "platform/core/IndexPath.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/TextField.h"

// The title row of a screen that names a sketch: a "textCell" from `table`
// for `indexPath`, as the template made it, never drawn as selected.
inline std::shared_ptr<ui::TableViewCell> dequeueTitleRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("textCell", indexPath);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setSelectedBackgroundView(nullptr);
    return cell;
}

// The first view of class View in `view`'s tree, below `view`; null when
// there is none.
template <class View>
std::shared_ptr<View> firstSubviewOf(const ui::View& view) {
    for (const auto& subview : view.subviews()) {
        if (auto found = std::dynamic_pointer_cast<View>(subview)) return found;
        if (auto found = firstSubviewOf<View>(*subview)) return found;
    }
    return nullptr;
}
