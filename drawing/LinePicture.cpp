#include "drawing/LinePicture.h"

#include <vector>

#include "drawing/LineGeometry.h"
#include "drawing/LineRenderer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"

std::shared_ptr<const ui::Image> drawLinePicture(const std::vector<std::shared_ptr<const Line>>& lines, ui::Size canvas,
                                                 double scale) {
    ui::GraphicsBeginImageContextWithOptions(canvas, true, scale);
    ui::GraphicsContext& context = *ui::GraphicsGetCurrentContext();
    const ui::Rect whole{{0, 0}, canvas};
    context.setFillColor(ui::Color::whiteColor());
    context.fillRect(whole);
    std::vector<LineGeometry> geometries;
    geometries.reserve(lines.size());
    for (const auto& line : lines) geometries.emplace_back(line);
    // Tile by tile, as the canvas draws: its antialiased pixels are those of
    // strokes drawn into each tile, not across the whole picture at once.
    context.drawInTiles(whole, [&](ui::GraphicsContext& tile, const ui::Rect& tileRect) {
        for (const auto& geometry : geometries)
            for (const auto& piece : geometry.pieces()) strokePiece(tile, geometry, piece, tileRect);
    });
    auto picture = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return picture;
}
