// Draws the Tenlines logo with the toolkit's own drawing code and writes it as
// a PNG: ten freehand-looking strokes fanned over the word "tenlines".
//   render_logo RESOURCES_DIR OUT.png
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/core/Bundle.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"

namespace {
constexpr ui::Size kLogoSize{260, 150};
constexpr double kScale = 2;

// Ten colours from the whiteboard's palette, one per line of a turn.
const ui::Color kStrokeColors[10] = {
    {0.91, 0.30, 0.24, 1}, {0.95, 0.61, 0.07, 1}, {0.95, 0.77, 0.06, 1}, {0.18, 0.80, 0.44, 1},
    {0.10, 0.74, 0.61, 1}, {0.20, 0.60, 0.86, 1}, {0.46, 0.43, 0.81, 1}, {0.61, 0.35, 0.71, 1},
    {0.91, 0.26, 0.58, 1}, {0.20, 0.29, 0.37, 1},
};

void drawStroke(ui::GraphicsContext& context, int index) {
    // A gentle arc with a little wobble, so each line looks drawn by hand.
    const double angle = std::numbers::pi * (0.1 + 0.8 * index / 9.0);
    const ui::Point centre{kLogoSize.width / 2, 100};
    context.beginPath();
    for (int step = 0; step <= 24; ++step) {
        double t = step / 24.0;
        double radius = 30 + 58 * t;
        double wobble = 2.2 * std::sin(t * 9 + index * 1.7);
        double a = angle + 0.08 * std::sin(t * 3 + index);
        ui::Point p{centre.x - std::cos(a) * radius + wobble, centre.y - std::sin(a) * radius * 0.95};
        if (step == 0) context.moveToPoint(p);
        else context.addLineToPoint(p);
    }
    context.setLineWidth(index % 3 == 0 ? 6 : 4);
    context.setLineCap(ui::LineCap::Round);
    context.setLineJoin(ui::LineJoin::Round);
    context.setStrokeColor(kStrokeColors[index]);
    context.strokePath();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_logo RESOURCES_DIR OUT.png\n");
        return 2;
    }
    ui::Bundle::mainBundle().setRoot(argv[1]);
    for (const auto& problem : ui::FontRegistry::shared().registerFontsIn(std::filesystem::path(argv[1]) / "fonts"))
        std::fprintf(stderr, "render_logo: %s\n", problem.c_str());
    auto font = ui::Font::fontWithName("AmaticSC-Bold", 64);
    if (!font) {
        std::fprintf(stderr, "render_logo: the font AmaticSC-Bold is not registered\n");
        return 1;
    }
    ui::GraphicsBeginImageContextWithOptions(kLogoSize, false, kScale);
    auto& context = *ui::GraphicsGetCurrentContext();
    for (int i = 0; i < 10; ++i) drawStroke(context, i);
    context.drawText("tenlines", *font, {0.2, 0.2, 0.25, 1}, {0, 96, kLogoSize.width, 54}, ui::TextAlignment::Center, 1);
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    if (!image || !image->writePNG(argv[2])) {
        std::fprintf(stderr, "render_logo: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
