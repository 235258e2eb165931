/*
 * Checks the scale chosen for a window: the requested one if it fits the usable area, otherwise
 * the largest quarter step that does, and never less than 1.
 */
#include "platform/hosts/WindowScale.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* name;
    ui::Size points;
    double requested;
    ui::Size usable;
    double expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class WindowScaleTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowScaleTest, ChoosesTheLargestQuarterStepThatFits) {
    const FitCase& c = GetParam();
    const double scale = ui::scaleFittingArea(c.points, c.requested, c.usable);
    EXPECT_EQ(scale, c.expected);
    // The window, the store's size in pixels, fits unless nothing does.
    if (scale > 1) {
        // Rounded as whole pixels: 667 points at 1.25 are 833.75, so 834 must fit in 900.
        EXPECT_LE(std::lround(c.points.width * scale), c.usable.width);
        EXPECT_LE(std::lround(c.points.height * scale), c.usable.height);
    }
}

// A request that fits comes back unrounded, as 2.7 does. In "NeverBelowOne" 480 / 667 is about
// 0.72, yet the answer is 1. In "AnotherScreenSize" the ratios are 3.125 and about 2.11, so the
// height allows 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowScaleTest,
    ::testing::Values(FitCase{"FitsAsAsked", {375, 667}, 2, {800, 1400}, 2},
                      FitCase{"FitsExactly", {375, 667}, 2, {750, 1334}, 2},
                      FitCase{"FractionalAskedFits", {375, 667}, 2.7, {1100, 1900}, 2.7},
                      // 1400 / 667 is 2.099: the height decides.
                      FitCase{"LoweredToAWholeScale", {375, 667}, 3, {800, 1400}, 2},
                      // 900 / 667 is 1.349.
                      FitCase{"LoweredToAQuarter", {375, 667}, 2, {800, 900}, 1.25},
                      // 600 / 375 is 1.6: the width decides.
                      FitCase{"TheWidthDecides", {375, 667}, 3, {600, 3000}, 1.5},
                      FitCase{"NeverBelowOne", {375, 667}, 2, {320, 480}, 1},
                      FitCase{"AnotherScreenSize", {320, 568}, 3, {1000, 1200}, 2}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
