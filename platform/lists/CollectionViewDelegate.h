#pragma once

#include "platform/core/IndexPath.h"

namespace ui {

class CollectionView;

// What a grid tells its delegate. A grid holds its delegate weakly.
class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    // A tap selected the item (after the old selection was reported deselected).
    virtual void didSelectItemAtIndexPath(CollectionView& /*grid*/, const IndexPath& /*indexPath*/) {}
    // A tap deselected the item.
    virtual void didDeselectItemAtIndexPath(CollectionView& /*grid*/, const IndexPath& /*indexPath*/) {}
};

}  // namespace ui
