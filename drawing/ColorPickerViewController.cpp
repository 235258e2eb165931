/*
 * Shows the palette as a one-section grid of rounded cells, one per colour, and reports the tapped
 * colour to the delegate before dismissing itself. An item's index in the grid is its index in the
 * palette.
 */
#include "drawing/ColorPickerViewController.h"

#include "drawing/Palette.h"
#include "drawing/SelectionRing.h"
#include "platform/lists/CollectionView.h"
#include "platform/lists/CollectionViewCell.h"

void ColorPickerViewController::viewDidLoad() {
    CollectionViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::colorWithWhiteAlpha(0.96, 1.0));
}

std::int64_t ColorPickerViewController::numberOfSectionsInCollectionView(ui::CollectionView&) { return 1; }

std::int64_t ColorPickerViewController::numberOfItemsInSection(ui::CollectionView&, std::int64_t) {
    return kPaletteSize;
}

std::shared_ptr<ui::CollectionViewCell> ColorPickerViewController::cellForItemAtIndexPath(
    ui::CollectionView& grid, const ui::IndexPath& indexPath) {
    auto cell = grid.dequeueReusableCellWithReuseIdentifier("colorCell", indexPath);
    cell->layer().setCornerRadius(5.0);
    // A reused cell may already have its ring, so one is made only when missing. The colour is set
    // each time, as the cell may last have shown another item.
    if (!cell->selectedBackgroundView()) cell->setSelectedBackgroundView(makeSelectionRing(cell->bounds(), 0.3));
    cell->setBackgroundColor(paletteColor(static_cast<int>(indexPath.item())));
    return cell;
}

// With the delegate gone, or no cell or colour at that path, nothing is reported, but the picker
// is still dismissed.
void ColorPickerViewController::didSelectItemAtIndexPath(ui::CollectionView& grid, const ui::IndexPath& indexPath) {
    // The colour is read back from what the cell shows.
    if (auto receiver = delegate.lock())
        if (auto cell = grid.cellForItemAtIndexPath(indexPath); cell && cell->backgroundColor())
            receiver->didPickColor(*cell->backgroundColor());
    dismissViewControllerAnimated(true);
}
