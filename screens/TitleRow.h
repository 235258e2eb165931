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

// The title row's text field: the first one in `view`'s tree; null when
// there is none.
inline std::shared_ptr<ui::TextField> titleRowField(const ui::View& view) {
    for (const auto& subview : view.subviews()) {
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(subview)) return field;
        if (auto field = titleRowField(*subview)) return field;
    }
    return nullptr;
}
