/*
 * Sizes each row's sample bar to the width it stands for, then reads the choice back from that
 * bar's height, so the view itself carries the value.
 */
#include "drawing/LineWidthPickerViewController.h"

#include "drawing/SelectionRing.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"

std::int64_t LineWidthPickerViewController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

std::int64_t LineWidthPickerViewController::numberOfRowsInSection(ui::TableView&, std::int64_t) { return 3; }

std::shared_ptr<ui::TableViewCell> LineWidthPickerViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("lineWidthCell", indexPath);
    // A reused cell already has its ring, so one is made just the first time.
    if (!cell->selectedBackgroundView()) cell->setSelectedBackgroundView(makeSelectionRing(cell->bounds(), 0.7));
    auto sample = cell->viewWithTag(kSampleTag);
    const ui::Rect frame = sample->frame();
    // Rows 0, 1 and 2 give heights 3, 6 and 9. didSelectRowAtIndexPath reports this height, so
    // changing it changes the width picked.
    sample->setFrame({frame.origin, {frame.width(), 3.0 * static_cast<double>(indexPath.row) + 3}});
    // The centre, not the top: the sample's lower edge lies on the cell's
    // midline, so the three samples share it.
    sample->setCenter({sample->center().x, cell->frame().height() / 2 - sample->frame().height() / 2});
    return cell;
}

void LineWidthPickerViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // With no delegate or no cell for the row nothing is reported, but the picker is still
    // dismissed.
    if (auto receiver = delegate.lock())
        if (auto cell = table.cellForRowAtIndexPath(indexPath))
            receiver->didPickLineWidth(static_cast<std::int64_t>(cell->viewWithTag(kSampleTag)->frame().height()));
    dismissViewControllerAnimated(true);
}
