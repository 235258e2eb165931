/*
 * Supplies a screen's root grid and connects the controller to it as data source and delegate,
 * whether the grid was loaded or is made here.
 */
#include "platform/controllers/CollectionViewController.h"

#include "platform/lists/CollectionViewCell.h"
#include "platform/views/Screen.h"

namespace ui {

std::shared_ptr<CollectionView> CollectionViewController::collectionView() {
    // Null when the root view is some other kind of view.
    return std::dynamic_pointer_cast<CollectionView>(view());
}

void CollectionViewController::loadView() {
    ViewController::loadView();
    // The base class gets the first chance to load a view; a grid is made only if it left none.
    if (!isViewLoaded()) setView(CollectionView::create(Screen::mainScreen().bounds(), layout_));
    if (auto grid = std::dynamic_pointer_cast<CollectionView>(view())) {
        grid->setDataSource(sharedAs<CollectionViewDataSource>());
        grid->setDelegate(sharedAs<CollectionViewDelegate>());
    }
}

std::string CollectionViewController::rootViewProblem(const View& root) const {
    // An empty string means the root view fits.
    return dynamic_cast<const CollectionView*>(&root) ? "" : "needs a collectionView as its root view";
}

std::int64_t CollectionViewController::numberOfItemsInSection(CollectionView&, std::int64_t) { return 0; }

std::shared_ptr<CollectionViewCell> CollectionViewController::cellForItemAtIndexPath(CollectionView&,
                                                                                     const IndexPath&) {
    // With no items there is no cell to supply; a subclass that returns a count needs to override
    // this too.
    return nullptr;
}

}  // namespace ui
