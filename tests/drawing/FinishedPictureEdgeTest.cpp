// The finished picture, the turn screen rendered at the screen's scale,
// ends on whole pixels: its last row and column are the canvas's white.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "drawing/WhiteboardViewController.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/graphics/Image.h"
#include "platform/views/Button.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "screens/FinishedSketchViewController.h"
#include "support/ShippedTemplate.h"
#include "support/ToolkitEnvironment.h"
#include "support/WindowScales.h"

namespace {

using test::ToolkitEnvironment;

// Each instance plays the real path at one window scale: it opens a turn, submits it through the
// alert, then reads the picture held by the finished screen and checks its size before its edge
// pixels.
class FinishedPictureEdgeTest : public test::ToolkitTest, public ::testing::WithParamInterface<double> {};

TEST_P(FinishedPictureEdgeTest, TheLastRowAndColumnAreTheCanvasWhite) {
    const double scale = GetParam();
    // The scale is set before the turn screen opens, so that its views are laid out and rendered
    // at it.
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, scale);
    auto screen = test::openTurnScreen();
    ASSERT_TRUE(screen.turn);
    // "I'm done", then "Yep!" on the alert.
    ToolkitEnvironment::tap(*screen.turn->submitButton.lock());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen.navigation->presentedViewController());
    ASSERT_TRUE(alert);
    // If no button bears this title nothing is tapped, and the check for the finished screen below
    // fails instead.
    for (const auto& button : alert->actionButtons())
        if (button->currentTitle() == "Yep!") ToolkitEnvironment::tap(*button);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    auto finished = std::dynamic_pointer_cast<FinishedSketchViewController>(screen.navigation->topViewController());
    ASSERT_TRUE(finished && finished->image);
    const ui::Image& image = *finished->image;
    EXPECT_EQ(image.scale(), scale);
    const int width = image.pixelWidth(), height = image.pixelHeight();
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // The picture spans the canvas to its last pixel.
    EXPECT_NEAR(image.size().width * scale, width, 1e-6);
    // The frame is in points, so times the scale it must come to a whole number of pixels: 100.5
    // points at scale 2 give 201, but at scale 1 would miss by half a pixel. The tolerance only
    // absorbs floating-point rounding.
    EXPECT_NEAR(screen.turn->view()->frame().width() * scale, width, 1e-6);
    EXPECT_NEAR(screen.turn->view()->frame().height() * scale, height, 1e-6);
    // An opaque picture: only the colour bytes count.
    const auto colourAt = [&](int x, int y) {
        // Pixels lie row by row, so (x, y) is at y * width + x; the mask drops the top byte,
        // leaving white as 0xFFFFFF.
        return image.pixels()[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu;
    };
    // ASSERT_EQ ends the test at the first wrong pixel, rather than reporting a whole column of
    // them.
    for (int y = 0; y < height; ++y) ASSERT_EQ(colourAt(width - 1, y), 0xFFFFFFu) << "last column, y = " << y;
    for (int x = 0; x < width; ++x) ASSERT_EQ(colourAt(x, height - 1), 0xFFFFFFu) << "last row, x = " << x;
}

INSTANTIATE_TEST_SUITE_P(Scales, FinishedPictureEdgeTest, ::testing::ValuesIn(test::windowScales()),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Scale" + test::scaleName(info.param);
                         });

}  // namespace
