// A picture of a sketch's lines, drawn off the interface thread.
#include "drawing/LinePicture.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "drawing/LineRenderer.h"
#include "model/Line.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"
#include "support/ToolkitEnvironment.h"

namespace {

std::vector<std::shared_ptr<const Line>> someLines() {
    std::vector<std::shared_ptr<const Line>> lines;
    for (int i = 0; i < 6; ++i) {
        auto line = std::make_shared<Line>();
        line->width = 3 + 2 * i;
        line->color = ui::Color(0.1 * i, 0.5, 1 - 0.1 * i, 1);
        for (int step = 0; step <= 40; ++step)
            line->points.push_back({10.0 + 8 * step, 50.0 + 90 * i + (step % 5) * 7});
        lines.push_back(std::move(line));
    }
    return lines;
}

class LinePictureTest : public test::ToolkitTest {};

// The worker draws feed pictures while the interface thread paints in tiles
// of its own: neither may draw into what the other uses.
TEST_F(LinePictureTest, PicturesDrawnOnAnotherThreadWhileThisOnePaintsAreExact) {
    const auto lines = someLines();
    const ui::Size canvas{375, 623};
    const auto alone = drawLinePicture(lines, canvas, 2);
    ASSERT_TRUE(alone);

    std::atomic<int> wrong{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int round = 0; round < 40; ++round) {
            const auto picture = drawLinePicture(lines, canvas, 2);
            if (!picture || picture->pixels() != alone->pixels()) ++wrong;
        }
        done = true;
    });
    // Meanwhile, tiles of other strokes here, as the interface paints.
    Line other;
    other.width = 30;
    other.color = ui::Color(1, 0, 0, 1);
    other.points = {{0, 0}, {375, 623}};
    while (!done) {
        ui::GraphicsBeginImageContextWithOptions(canvas, false, 2);
        ui::GraphicsGetCurrentContext()->drawInTiles(
            {{0, 0}, canvas}, [&](ui::GraphicsContext& tile, const ui::Rect&) { strokeLine(tile, other); });
        ui::GraphicsEndImageContext();
    }
    worker.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
