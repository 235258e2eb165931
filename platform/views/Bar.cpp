/*
 * Paints a bar's background and hairline and turns lists of bar button items into subviews. A
 * derived class passes the pairs it shows now to replaceItems and keeps the returned ones for the
 * next call; itemWidth then measures a pair and placeItem sets its frame. Flexible spaces travel
 * through these steps with a null view.
 */
#include "platform/views/Bar.h"

#include <algorithm>

#include "platform/graphics/GraphicsContext.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"

namespace ui {

namespace {
const Color kDefaultBarColor{0.97, 0.97, 0.97, 1};
const Color kHairlineColor{0, 0, 0, 0.3};
constexpr double kHairline = 0.5;
}  // namespace

Bar::Bar(const Rect& frame, Edge hairlineEdge, const BarAppearance& look)
    : View(frame), hairlineEdge_(hairlineEdge), barTintColor_(look.barTintColor()) {
    if (look.tintColor()) setTintColor(look.tintColor());
}

void Bar::setBarTintColor(const std::optional<Color>& color) {
    barTintColor_ = color;
    setNeedsDisplay();
}

void Bar::drawRect(GraphicsContext& context, const Rect&) {
    Rect b = bounds();
    context.setFillColor(barTintColor_.value_or(kDefaultBarColor));
    context.fillRect(b);
    context.setFillColor(kHairlineColor);
    // The hairline lies inside the bounds: with bounds from 0 to 44, a bottom hairline starts at
    // 43.5.
    double y = hairlineEdge_ == Edge::Top ? b.minY() : b.maxY() - kHairline;
    context.fillRect({b.minX(), y, b.width(), kHairline});
}

std::vector<Bar::ShownItem> Bar::replaceItems(const std::vector<ShownItem>& shown,
                                              const std::vector<std::shared_ptr<BarButtonItem>>& items) {
    std::vector<ShownItem> next;
    for (const auto& item : items) {
        // An item without a custom view gets a new button on each call, so its previous button is
        // among the views removed below.
        if (item->kind() == BarButtonItem::Kind::FlexibleSpace) next.push_back({item, nullptr});
        else if (item->customView()) next.push_back({item, item->customView()});
        else next.push_back({item, item->makeButton()});
    }
    for (const auto& old : shown) {
        // Compares views, not items, so a custom view that moved to another item stays too.
        const bool stays =
            std::any_of(next.begin(), next.end(), [&](const ShownItem& n) { return old.view && n.view == old.view; });
        if (old.view && !stays) old.view->removeFromSuperview();
    }
    for (const auto& n : next)
        if (n.view) addSubview(n.view);
    setNeedsLayout();
    return next;
}

double Bar::itemWidth(const ShownItem& shown) const {
    if (!shown.view) return 0;
    return shown.item->customView() ? shown.view->bounds().width() : shown.view->sizeThatFits(bounds().size).width;
}

void Bar::placeItem(const ShownItem& shown, double x, double width) {
    if (!shown.view) return;
    const Rect b = bounds();
    if (!shown.item->customView()) {
        shown.view->setFrame({x, b.minY(), width, b.height()});
        return;
    }
    const double height = shown.view->bounds().height();
    // For a bar from 0 to 44 and a view 30 high, y is 22 - 15 = 7.
    shown.view->setFrame({x, b.midY() - height / 2, width, height});
}

}  // namespace ui
