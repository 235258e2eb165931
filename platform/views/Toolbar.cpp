/*
 * Lays out a toolbar's items in two passes: the first measures them and counts the flexible
 * spaces, the second places them from left to right.
 */
#include "platform/views/Toolbar.h"

#include "platform/views/BarButtonItem.h"

namespace ui {

namespace {
constexpr double kMargin = 8;
}  // namespace

Toolbar::Toolbar(const Rect& frame) : Bar(frame, Edge::Top, appearance()) {}

BarAppearance& Toolbar::appearance() {
    // One object shared by all toolbars, made on the first call.
    static BarAppearance proxy;
    return proxy;
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    items_ = std::move(items);
    shown_ = replaceItems(shown_, items_);
}

void Toolbar::layoutSubviews() {
    Rect b = bounds();
    double used = kMargin;
    int spaces = 0;
    std::vector<double> widths;
    for (const auto& shown : shown_) {
        double width = itemWidth(shown);
        if (!shown.view) ++spaces;
        widths.push_back(width);
        used += width + kMargin;
    }
    // Zero when the items are too wide: they then keep their gaps and run past the right edge
    // instead of overlapping.
    double spaceWidth = spaces > 0 ? std::max(0.0, (b.width() - used) / spaces) : 0;
    double x = b.minX() + kMargin;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (!shown_[i].view) {
            x += spaceWidth;
            continue;
        }
        placeItem(shown_[i], x, widths[i]);
        x += widths[i] + kMargin;
    }
}

}  // namespace ui
