#pragma once

#include <memory>

#include "drawing/ColorPickerViewControllerDelegate.h"
#include "platform/controllers/CollectionViewController.h"

// A grid of the 24 palette colours. Choosing one reports it to the delegate,
// if any, and dismisses the picker.
class ColorPickerViewController : public ui::CollectionViewController {
public:
    using Delegate = ColorPickerViewControllerDelegate;
    using CollectionViewController::CollectionViewController;

    std::weak_ptr<ColorPickerViewControllerDelegate> delegate;

    void viewDidLoad() override;
    std::int64_t numberOfSectionsInCollectionView(ui::CollectionView& grid) override;
    std::int64_t numberOfItemsInSection(ui::CollectionView& grid, std::int64_t section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& grid, const ui::IndexPath& indexPath) override;
};
