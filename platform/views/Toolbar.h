#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/views/Bar.h"
#include "platform/views/BarAppearance.h"

namespace ui {

class BarButtonItem;

// A bar of items along the bottom of a screen (or above the keyboard), laid
// out left to right 8 points apart, flexible spaces sharing what is left; its
// tint colours the item titles. New toolbars take the look of
// Toolbar::appearance().
class Toolbar : public Bar {
public:
    static constexpr double kHeight = 44;

    explicit Toolbar(const Rect& frame = {});
    static BarAppearance& appearance();

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<ShownItem> shown_;  // one per item
};

}  // namespace ui
