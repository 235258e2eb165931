#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/runtime/Clock.h"
#include "support/ScratchDirectory.h"

namespace ui {
class Image;
class View;
class Window;
}  // namespace ui

namespace test {

// The toolkit as the application sets it up: the shipped resources as the
// bundle, their fonts, the toolkit's and the application's classes, a
// 375 x 667 screen at scale 2 and a virtual clock on the run loop.
class ToolkitEnvironment {
public:
    static constexpr ui::Size kScreenSize{375, 667};
    static constexpr double kScreenScale = 2;

    // Sets everything up the first time; later calls only restore the bundle
    // root and the screen to their defaults.
    static void setUp();
    // The virtual clock the run loop runs on.
    static ui::VirtualClock& clock();
    static std::shared_ptr<ui::VirtualClock> sharedClock();
    // Moves the clock on and runs one turn of the run loop.
    static void advance(double seconds);
    // Moves the clock on, a frame at a time, until no animation runs and the
    // main queue is empty; false if that took more than a minute of clock.
    static bool settle();
    // A finger down and up at `point` (screen points), on the window there.
    static void tap(ui::Point point);
    // A tap on the middle of `view` as it is laid out on screen after a turn
    // of the run loop.
    static void tap(const ui::View& view);

    static void configureScreen(ui::Size size = kScreenSize, double scale = kScreenScale);

    // A window covering `bounds`, shown on the screen above the others.
    static std::shared_ptr<ui::Window> makeWindow(const ui::Rect& bounds);
    static std::shared_ptr<ui::Window> makeScreenWindow();
    // Takes every window off the screen and runs what is queued on the main
    // queue, so the next test starts from an empty screen.
    static void removeAllWindows();
};

// Base fixture: a fresh environment before each test, an empty screen after.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Points the main bundle at another folder while it lives.
class ScopedBundleRoot {
public:
    explicit ScopedBundleRoot(const std::filesystem::path& root);
    ~ScopedBundleRoot();
    ScopedBundleRoot(const ScopedBundleRoot&) = delete;
    ScopedBundleRoot& operator=(const ScopedBundleRoot&) = delete;

private:
    std::filesystem::path previous_;
};

// The colour of the pixel under point `p` of a picture (points, at its scale).
ui::Color colorAtPoint(const ui::Image& image, ui::Point p);
// Whether two colours agree within `tolerance` on every component.
bool nearColor(const ui::Color& a, const ui::Color& b, double tolerance = 0.02);
// gtest-friendly wrapper printing both colours on failure.
::testing::AssertionResult colorsNear(const ui::Color& actual, const ui::Color& expected, double tolerance = 0.02);
// Number of pixels that differ between two pictures of the same size; -1 if
// their sizes differ.
long differingPixels(const ui::Image& a, const ui::Image& b);
// Where the first differing pixel lies, in points, as text ("none" if none).
std::string firstDifference(const ui::Image& a, const ui::Image& b);
// Runs the loop a frame (1/60 s) at a time until it is idle (120 frames at
// most); after each frame the screen's partial repaint must equal a full
// repaint. Succeeds when every frame did and the screen at the end differs
// from `before`, the picture before the change.
::testing::AssertionResult everyFrameRepaintsExactly(const ui::Image& before);

}  // namespace test
