#include "drawing/LineRenderer.h"

#include "model/Line.h"
#include "platform/GraphicsContext.h"

void strokeLine(ui::GraphicsContext& context, const Line& line) {
    if (line.points.empty()) return;
    context.beginPath();
    context.setLineWidth(line.width);
    context.moveToPoint(line.points.front());
    for (const auto& point : line.points) context.addLineToPoint(point);
    context.setStrokeColor(line.color);
    context.strokePath();
}
