#include "platform/views/Bar.h"

#include "platform/graphics/GraphicsContext.h"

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
    double y = hairlineEdge_ == Edge::Top ? b.minY() : b.maxY() - kHairline;
    context.fillRect({b.minX(), y, b.width(), kHairline});
}

}  // namespace ui
