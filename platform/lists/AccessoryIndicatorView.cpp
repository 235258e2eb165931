/*
 * Draws one of two fixed marks as a single filled polygon. The mark chosen decides the outline,
 * the fill colour and the view's size together, so changing it resizes the view as well as
 * repainting it. The view takes no touches itself.
 */
#include "platform/lists/AccessoryIndicatorView.h"

#include <vector>

#include "platform/graphics/GraphicsContext.h"

namespace ui {

namespace {
const Color kChevronColor{0.78, 0.78, 0.8, 1};

// Outlines in the mark's own space, 8 x 13 and 14 x 11 points.
const std::vector<Point>& outlineOf(AccessoryIndicatorView::Mark mark) {
    // The points run once round the edge of the stroke; each outline spans exactly the size sizeOf
    // gives for its mark, so the two must change together.
    static const std::vector<Point> chevron{{0, 0}, {2, 0}, {8, 6.5}, {2, 13}, {0, 13}, {6, 6.5}};
    static const std::vector<Point> check{{0, 6}, {1.5, 4.5}, {5, 8}, {12.5, 0.5}, {14, 2}, {5, 11}};
    return mark == AccessoryIndicatorView::Mark::Disclosure ? chevron : check;
}
}  // namespace

AccessoryIndicatorView::AccessoryIndicatorView(Mark mark) : View(Rect({0, 0}, sizeOf(mark))), mark_(mark) {
    setUserInteractionEnabled(false);
    // Antialiased outlines come out a step different where a clip cuts them.
    setDrawsInTiles(true);
}

Size AccessoryIndicatorView::sizeOf(Mark mark) { return mark == Mark::Disclosure ? Size{8, 13} : Size{14, 11}; }

void AccessoryIndicatorView::setMark(Mark mark) {
    if (mark == mark_) return;
    mark_ = mark;
    // The origin is kept, so a new mark grows or shrinks from its top left corner.
    setFrame({frame().origin, sizeOf(mark)});
    setNeedsDisplay();
}

void AccessoryIndicatorView::drawRect(GraphicsContext& context, const Rect&) {
    const auto& outline = outlineOf(mark_);
    context.setFillColor(mark_ == Mark::Disclosure ? kChevronColor : tintColor());
    context.beginPath();
    context.moveToPoint(outline.front());
    for (std::size_t i = 1; i < outline.size(); ++i) context.addLineToPoint(outline[i]);
    context.closePath();
    context.fillPath();
}

}  // namespace ui
