#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/IndexPath.h"

namespace ui {

class CollectionView;
class CollectionViewCell;

// What a grid asks of the object that supplies its items. A grid holds its
// data source weakly. Without the default: one section.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual std::int64_t numberOfSectionsInCollectionView(CollectionView& /*grid*/) { return 1; }
    virtual std::int64_t numberOfItemsInSection(CollectionView& grid, std::int64_t section) = 0;
    // Usually a cell dequeued from `grid`; null shows nothing for the item.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& grid,
                                                                       const IndexPath& indexPath) = 0;
};

}  // namespace ui
