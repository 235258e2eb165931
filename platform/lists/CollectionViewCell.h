#pragma once

#include <memory>

#include "platform/lists/ReusableCell.h"

namespace ui {

// An item of a grid. It has no background of its own and shows its
// selected background view, if any, while selected or highlighted.
class CollectionViewCell : public ReusableCell {
public:
    explicit CollectionViewCell(const Rect& frame = {0, 0, 50, 50}) : ReusableCell(frame) {}
    static std::shared_ptr<CollectionViewCell> create(const Rect& frame = {0, 0, 50, 50}) {
        return std::make_shared<CollectionViewCell>(frame);
    }
};

}  // namespace ui
