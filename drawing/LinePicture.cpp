#include "drawing/LinePicture.h"

#include "drawing/LineGeometry.h"
#include "drawing/LineRenderer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"

std::shared_ptr<const ui::Image> drawLinePicture(const std::vector<std::shared_ptr<const Line>>& lines,
                                                 ui::Size canvas, double scale) {
    ui::GraphicsBeginImageContextWithOptions(canvas, true, scale);
    ui::GraphicsContext& context = *ui::GraphicsGetCurrentContext();
    const ui::Rect whole{{0, 0}, canvas};
    context.setFillColor(ui::Color::whiteColor());
    context.fillRect(whole);
    for (const auto& line : lines) {
        const LineGeometry geometry(line);
        for (const auto& piece : geometry.pieces()) strokePiece(context, geometry, piece, whole);
    }
    auto picture = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return picture;
}
