// The screen's points span whole device pixels at every scale the window
// takes, so its content covers the last column and row of the store.
#include <cmath>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"
#include "support/WindowScales.h"

namespace {

using test::ToolkitEnvironment;

const ui::Color kWindowColor{0.2, 0.45, 0.7, 1};

// Every pixel of the last column and the last row is the first pixel's.
::testing::AssertionResult edgesMatchCorner(const ui::Image& image) {
    const int width = image.pixelWidth(), height = image.pixelHeight();
    const auto& pixels = image.pixels();
    const std::uint32_t corner = pixels[0];
    for (int y = 0; y < height; ++y)
        if (pixels[static_cast<std::size_t>(y) * width + width - 1] != corner)
            return ::testing::AssertionFailure() << "last column differs at y = " << y;
    for (int x = 0; x < width; ++x)
        if (pixels[static_cast<std::size_t>(height - 1) * width + x] != corner)
            return ::testing::AssertionFailure() << "last row differs at x = " << x;
    return ::testing::AssertionSuccess();
}

class ScreenEdgeTest : public test::ToolkitTest, public ::testing::WithParamInterface<double> {};

TEST_P(ScreenEdgeTest, AWindowCoveringTheScreenCoversItsLastColumnAndRow) {
    const double scale = GetParam();
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    const ui::Size points = screen.bounds().size;
    // The store keeps the pixel size it always had; the points span it.
    const auto snapshotOf = [&] {
        auto window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(kWindowColor);
        screen.displayAll();
        auto image = screen.snapshot();
        screen.removeWindow(window.get());
        return image;
    };
    auto image = snapshotOf();
    EXPECT_EQ(image->pixelWidth(), std::lround(ToolkitEnvironment::kScreenSize.width * scale));
    EXPECT_EQ(image->pixelHeight(), std::lround(ToolkitEnvironment::kScreenSize.height * scale));
    EXPECT_NEAR(points.width * scale, image->pixelWidth(), 1e-9);
    EXPECT_NEAR(points.height * scale, image->pixelHeight(), 1e-9);
    EXPECT_TRUE(test::colorsNear(image->colorAtPixel(0, 0), kWindowColor, 0.005));
    EXPECT_TRUE(edgesMatchCorner(*image));
}

TEST_P(ScreenEdgeTest, ANewScaleKeepsTheWindowsCoveringTheScreen) {
    // As the window backend lowers the scale of a screen its windows cover.
    auto window = ToolkitEnvironment::makeScreenWindow();
    window->setBackgroundColor(kWindowColor);
    ui::Screen& screen = ui::Screen::mainScreen();
    screen.setScale(GetParam());
    EXPECT_EQ(screen.scale(), GetParam());
    EXPECT_EQ(window->frame(), screen.bounds());
    screen.displayAll();
    EXPECT_TRUE(edgesMatchCorner(*screen.snapshot()));
    // Back at the first scale, the screen has the size it was given.
    screen.setScale(ToolkitEnvironment::kScreenScale);
    EXPECT_EQ(screen.bounds().size, ToolkitEnvironment::kScreenSize);
    EXPECT_EQ(window->frame(), screen.bounds());
    screen.removeWindow(window.get());
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenEdgeTest, ::testing::ValuesIn(test::windowScales()),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Scale" + test::scaleName(info.param);
                         });

// Where points times the scale is whole the screen keeps exactly the size
// it is given, as the default 375 x 667 at scale 2 does.
TEST_F(ScreenEdgeTest, WholePixelSizesKeepTheirPoints) {
    for (double scale : {1.0, 2.0, 3.0}) {
        ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, scale);
        EXPECT_EQ(ui::Screen::mainScreen().bounds().size, ToolkitEnvironment::kScreenSize) << "scale " << scale;
    }
    ToolkitEnvironment::configureScreen({400, 300}, 1.25);
    EXPECT_EQ(ui::Screen::mainScreen().bounds().size, (ui::Size{400, 300}));
}

}  // namespace
