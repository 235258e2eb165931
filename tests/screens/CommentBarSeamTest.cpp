// The comment bar lifted onto the keyboard's bar meets it on a device pixel
// edge at every scale the window takes: no row between them mixes in what
// lies under the bars.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/Comment.h"
#include "model/Sketch.h"
#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/graphics/Image.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "screens/CommentController.h"
#include "screens/FeedTableViewController.h"
#include "support/ShippedTemplate.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"
#include "support/WindowScales.h"

namespace {

using test::ToolkitEnvironment;

// A sketch with enough comments that their text lies under both bars.
std::shared_ptr<Sketch> sketchWithComments(int count) {
    auto sketch = std::make_shared<Sketch>();
    sketch->title = "Harbour";
    sketch->url = "images/sketches/lighthouse.png";
    for (int i = 0; i < count; ++i) {
        auto comment = std::make_shared<Comment>();
        comment->username = "user" + std::to_string(i);
        comment->text = "a remark long enough to cross the screen " + std::to_string(i);
        sketch->addComment(comment);
    }
    return sketch;
}

// The first column of `row` differs from `expected`, or another column from it.
::testing::AssertionResult rowIs(const ui::Image& image, int row, std::uint32_t expected) {
    const auto& pixels = image.pixels();
    for (int x = 0; x < image.pixelWidth(); ++x) {
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(row) * image.pixelWidth() + x];
        if (pixel != expected)
            return ::testing::AssertionFailure()
                   << "row " << row << " at x = " << x << " is " << std::hex << pixel << ", not " << expected;
    }
    return ::testing::AssertionSuccess();
}

class CommentBarSeamTest : public test::ToolkitTest, public ::testing::WithParamInterface<double> {
protected:
    // As the app delegate does: the keyboard lifts the comment bar.
    void SetUp() override {
        ToolkitTest::SetUp();
        ui::KeyboardManager::sharedManager()->setEnabled(true);
    }
    void TearDown() override {
        ui::Keyboard::shared().hide();
        ui::KeyboardManager::sharedManager()->setEnabled(false);
        test::TestRunLoop::runUntilIdle();
        ToolkitTest::TearDown();
    }
};

TEST_P(CommentBarSeamTest, NoPixelBetweenTheCommentBarAndTheKeyboardsBarShowsWhatLiesUnder) {
    const double scale = GetParam();
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, scale);
    auto screen = test::openFeed();
    ASSERT_TRUE(screen.feed);
    auto detail =
        std::dynamic_pointer_cast<CommentController>(screen.board->instantiateViewControllerForScene("detail"));
    ASSERT_TRUE(detail);
    detail->sketch = sketchWithComments(30);
    screen.navigation->pushViewController(detail, true);
    ToolkitEnvironment::settle();
    detail->openCommentBar(nullptr);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());

    auto bar = screen.navigation->toolbar();
    ASSERT_TRUE(bar && !bar->isHidden());
    const ui::Rect barFrame = bar->convertRectToView(bar->bounds(), nullptr)
                                  .offsetBy(screen.window->frame().minX(), screen.window->frame().minY());
    const double keyboardTop = ui::Keyboard::shared().frame().minY();
    EXPECT_NEAR(barFrame.maxY(), keyboardTop, 1e-9);
    // The edge the two bars share lies on the device pixel grid.
    const int edge = static_cast<int>(std::lround(keyboardTop * scale));
    EXPECT_NEAR(keyboardTop * scale, edge, 1e-6);

    ui::Screen::mainScreen().displayIfNeeded();
    auto image = ui::Screen::mainScreen().snapshot();
    ASSERT_GT(edge, 2);
    ASSERT_LT(edge, image->pixelHeight());
    const auto pixel = [&](int x, int y) {
        return image->pixels()[static_cast<std::size_t>(y) * image->pixelWidth() + x];
    };
    // The comment bar's last row is its colour, as a row above it at its
    // left edge, clear of its items, is; the keyboard bar's first row is
    // its hairline on its colour, the same across.
    EXPECT_TRUE(rowIs(*image, edge - 1, pixel(0, edge - 2)));
    EXPECT_TRUE(rowIs(*image, edge, pixel(0, edge)));
    EXPECT_TRUE(test::colorsNear(image->colorAtPixel(0, edge - 1),
                                 bar->barTintColor().value_or(ui::Color{0.97, 0.97, 0.97, 1}), 0.005));
}

INSTANTIATE_TEST_SUITE_P(Scales, CommentBarSeamTest, ::testing::ValuesIn(test::windowScales()),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Scale" + test::scaleName(info.param);
                         });

}  // namespace
