#pragma once

#include <memory>

#include "platform/controllers/ViewController.h"
#include "platform/lists/CollectionView.h"

namespace ui {

// A screen whose root view is a grid, with the controller as the grid's data
// source and delegate. From the template its scene's root is a
// collectionView; made in code, it makes a grid with the given layout the
// size of the screen.
class CollectionViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate {
public:
    explicit CollectionViewController(const CollectionViewFlowLayout& layout = {}) : layout_(layout) {}

    // The root view, loading it first if needed.
    std::shared_ptr<CollectionView> collectionView();

    void loadView() override;
    std::string rootViewProblem(const View& root) const override;

    // No items until a subclass says otherwise.
    std::int64_t numberOfItemsInSection(CollectionView& grid, std::int64_t section) override;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& grid,
                                                               const IndexPath& indexPath) override;

private:
    CollectionViewFlowLayout layout_;
};

}  // namespace ui
