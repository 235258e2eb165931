/*
 * Strokes a fixed three-point polyline as a single path, so the round join applies at its middle
 * corner.
 */
#include "drawing/CheckMark.h"

#include "platform/core/Color.h"
#include "platform/graphics/GraphicsContext.h"

void drawCheckMark(ui::GraphicsContext& context, ui::Point origin) {
    context.setStrokeColor(ui::Color::whiteColor());
    context.setLineWidth(kCheckMarkLineWidth);
    context.setLineCap(ui::LineCap::Round);
    context.setLineJoin(ui::LineJoin::Round);
    context.beginPath();
    // With the default origin the path runs (8, 15.5), (16, 23.5), (32, 6.5).
    context.moveToPoint(origin + kCheckMarkPoints[0]);
    for (std::size_t i = 1; i < kCheckMarkPoints.size(); ++i) context.addLineToPoint(origin + kCheckMarkPoints[i]);
    context.strokePath();
}
