/*
 * Compares every palette colour with a table of its red, green and blue values written to four
 * decimals, so a change in how paletteColor works them out shows as the item and channel that
 * moved.
 */
#include "drawing/Palette.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(PaletteTest, MatchesTheTwentyFourColoursToFourDecimals) {
    const double expected[kPaletteSize][3] = {
        {0.5000, 0.9546, 0.1216}, {0.6294, 0.8853, 0.0499}, {0.7500, 0.7897, 0.0089}, {0.8536, 0.6744, 0.0013},
        {0.9330, 0.5471, 0.0278}, {0.9830, 0.4167, 0.0864}, {1.0000, 0.2919, 0.1732}, {0.9830, 0.1813, 0.2823},
        {0.9330, 0.0925, 0.4062}, {0.8536, 0.0314, 0.5365}, {0.7500, 0.0022, 0.6643}, {0.6294, 0.0070, 0.7809},
        {0.5000, 0.0454, 0.8784}, {0.3706, 0.1147, 0.9501}, {0.2500, 0.2103, 0.9911}, {0.1464, 0.3256, 0.9987},
        {0.0670, 0.4529, 0.9722}, {0.0170, 0.5833, 0.9136}, {0.0000, 0.7081, 0.8268}, {0.0170, 0.8187, 0.7177},
        {0.0670, 0.9075, 0.5938}, {0.1464, 0.9686, 0.4635}, {0.2500, 0.9978, 0.3357}, {0.3706, 0.9930, 0.2191},
    };
    for (int item = 0; item < kPaletteSize; ++item) {
        SCOPED_TRACE(item);
        const auto color = paletteColor(item);
        // The tolerance is half a unit of the fourth decimal, the most that rounding the table can
        // add: 0.9546 accepts about 0.95455 to 0.95465.
        EXPECT_NEAR(color.red(), expected[item][0], 0.00005);
        EXPECT_NEAR(color.green(), expected[item][1], 0.00005);
        EXPECT_NEAR(color.blue(), expected[item][2], 0.00005);
        EXPECT_EQ(color.alpha(), 1.0);
    }
}

}  // namespace
