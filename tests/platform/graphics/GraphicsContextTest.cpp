/*
 * Checks how a span along one axis is mapped to 64-pixel tiles counted from the pixel of the
 * area's edge.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsContext.h"

namespace {

using ui::GraphicsContext;

// The tiles drawInTiles and tiled damage both use along one device axis.
TEST(GraphicsContextTest, TilesCoveringASpanStartAtTheAreasPixel) {
    struct Case {
        std::string name;
        double areaEdge, from, to;
        int origin, first, last, startPixel, endPixel;
    };
    // The last tile is exclusive. With origin 20, tile 0 covers 20 to 84, so a span from 83.9 to
    // 148.1 needs tiles 0 to 2 and ends at 20 + 3 * 64 = 212. An edge 1e-12 below 64 counts as 64,
    // but one 1e-3 below counts as 63.
    const std::vector<Case> cases = {
        {"inside one tile", 20.5, 100.5, 110.5, 20, 1, 2, 84, 148},
        {"exactly one tile", 20.5, 84, 148, 20, 1, 2, 84, 148},
        {"a hair beyond both ends", 20.5, 83.9, 148.1, 20, 0, 3, 20, 212},
        {"across a tile edge", 62.25, 152.25, 200, 62, 1, 3, 126, 254},
        {"before the area's edge", 20.5, 3, 10, 20, -1, 0, -44, 20},
        {"edge a rounding error below a pixel", 64 - 1e-12, 64, 65, 64, 0, 1, 64, 128},
        {"edge just under a pixel", 64 - 1e-3, 64, 65, 63, 0, 1, 63, 127},
    };
    for (const Case& c : cases) {
        const GraphicsContext::TileSpan span = GraphicsContext::tilesCovering(c.areaEdge, c.from, c.to);
        EXPECT_EQ(std::make_tuple(span.origin, span.first, span.last, span.startPixel(), span.endPixel()),
                  std::make_tuple(c.origin, c.first, c.last, c.startPixel, c.endPixel))
            << c.name;
    }
}

}  // namespace
