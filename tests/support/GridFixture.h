#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/IndexPath.h"
#include "platform/lists/CollectionViewDataSource.h"
#include "platform/lists/CollectionViewDelegate.h"

namespace ui {
class CollectionView;
}

namespace test {

// A grid's data source and delegate for tests: sections of given item
// counts; items are "item" prototype cells (made here) tagged with 100 x
// section + item and given a dark ring as their selected background.
// Selection reports are logged.
class GridFixture : public ui::CollectionViewDataSource,
                    public ui::CollectionViewDelegate,
                    public std::enable_shared_from_this<GridFixture> {
public:
    static constexpr const char* kReuseIdentifier = "item";

    explicit GridFixture(std::vector<std::int64_t> items) : items(std::move(items)) {}

    // Registers the prototype and becomes the grid's data source and delegate.
    void attach(ui::CollectionView& grid);

    std::vector<std::int64_t> items;
    // "select S I" and "deselect S I", in the order reported.
    std::vector<std::string> reports;
    std::vector<ui::IndexPath> cellRequests;

    std::int64_t numberOfSectionsInCollectionView(ui::CollectionView& grid) override;
    std::int64_t numberOfItemsInSection(ui::CollectionView& grid, std::int64_t section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& grid, const ui::IndexPath& indexPath) override;
    void didDeselectItemAtIndexPath(ui::CollectionView& grid, const ui::IndexPath& indexPath) override;
};

}  // namespace test
