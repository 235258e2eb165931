#include <string>

#include <gtest/gtest.h>

#include "drawing/Palette.h"
#include "model/Line.h"
#include "tools/DoodlePen.h"
#include "tools/SampleDoodles.h"

namespace {

bool isWhiteboardColour(const ui::Color& color) {
    if (color == ui::Color::blackColor()) return true;
    for (int item = 0; item < kPaletteSize; ++item)
        if (color == paletteColor(item)) return true;
    return false;
}

// Every sample sketch could have been drawn on the whiteboard: black or a
// palette colour, one of the three widths. Finished sketches took one to six
// turns of up to ten lines; an invitation's sketch is still in its first turn.
TEST(SampleDoodlesTest, EverySketchIsMadeOfWhiteboardLinesInABelievableNumber) {
    ASSERT_FALSE(sampleDoodles().empty());
    for (const auto& [path, draw] : sampleDoodles()) {
        DoodlePen pen(1);
        draw(pen);
        const auto count = pen.lines().size();
        if (path.starts_with("images/sketches/")) {
            EXPECT_GE(count, 10u) << path;
            EXPECT_LE(count, 60u) << path;
        } else {
            EXPECT_TRUE(path.starts_with("images/previews/")) << path;
            EXPECT_GE(count, 1u) << path;
            EXPECT_LT(count, 10u) << path;
        }
        for (const auto& line : pen.lines()) {
            EXPECT_TRUE(isWhiteboardColour(line->color)) << path << ": " << line->color.toString();
            EXPECT_TRUE(line->width == 3 || line->width == 6 || line->width == 9) << path << ": width " << line->width;
            EXPECT_GE(line->points.size(), 2u) << path;
        }
    }
}

}  // namespace
