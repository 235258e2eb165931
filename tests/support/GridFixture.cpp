/*
 * Serves as both data source and delegate of a collection view, and records what the view asks and
 * reports. The items vector sets the layout: one section per entry, with that many items. Cell
 * requests go to cellRequests and selection changes to reports, both in the order they arrive.
 */
#include "support/GridFixture.h"

#include "platform/lists/CollectionView.h"
#include "platform/lists/CollectionViewCell.h"

namespace test {

void GridFixture::attach(ui::CollectionView& grid) {
    grid.registerPrototype(kReuseIdentifier, [] { return ui::CollectionViewCell::create(); });
    // shared_from_this() needs the fixture to be owned by a shared_ptr already.
    grid.setDataSource(shared_from_this());
    grid.setDelegate(shared_from_this());
}

std::int64_t GridFixture::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return static_cast<std::int64_t>(items.size());
}

std::int64_t GridFixture::numberOfItemsInSection(ui::CollectionView&, std::int64_t section) {
    return items.at(static_cast<std::size_t>(section));
}

std::shared_ptr<ui::CollectionViewCell> GridFixture::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                            const ui::IndexPath& indexPath) {
    cellRequests.push_back(indexPath);
    auto cell = grid.dequeueReusableCellWithReuseIdentifier(kReuseIdentifier, indexPath);
    // The tag names the place: section 2, item 3 gives 203. Tags stay distinct while a section has
    // at most 100 items.
    cell->setTag(100 * indexPath.section + indexPath.item());
    cell->setBackgroundColor(ui::Color(0.9, 0.6, 0.2, 1));
    // A reused cell may still have its ring, so one is made only where none is set.
    if (!cell->selectedBackgroundView()) {
        auto ring = ui::View::create(cell->bounds());
        ring->setBackgroundColor(ui::Color::clearColor());
        ring->layer().setBorderWidth(4);
        ring->layer().setBorderColor(ui::Color(0, 0, 0, 1));
        cell->setSelectedBackgroundView(ring);
    }
    return cell;
}

void GridFixture::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    reports.push_back("select " + std::to_string(indexPath.section) + " " + std::to_string(indexPath.item()));
}

void GridFixture::didDeselectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    reports.push_back("deselect " + std::to_string(indexPath.section) + " " + std::to_string(indexPath.item()));
}

}  // namespace test
