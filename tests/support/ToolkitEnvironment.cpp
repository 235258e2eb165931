/*
 * Runs the interface toolkit inside the test process, on a virtual clock instead of real time.
 * setUp registers fonts and classes once per process and gives the run loop the clock; after that
 * advance, settle and tap move time and input forward one run loop turn after another. The fixture
 * calls setUp before each test and clears windows, animations and queued work after it, since the
 * screen, run loop and animator are shared by all tests. The remaining helpers compare colours and
 * pictures.
 */
#include "support/ToolkitEnvironment.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/ApplicationClasses.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/Image.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/template/ToolkitClasses.h"
#include "platform/views/Animator.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace test {

namespace {
// An empty slot also means that the one-time part of setUp has not run yet.
std::shared_ptr<ui::VirtualClock>& clockSlot() {
    static std::shared_ptr<ui::VirtualClock> clock;
    return clock;
}
}  // namespace

void ToolkitEnvironment::setUp() {
    // Set on every call, not just the first, because a test may have pointed the bundle elsewhere.
    ui::Bundle::mainBundle().setRoot(TENLINES_RESOURCES);
    if (!clockSlot()) {
        const auto problems =
            ui::FontRegistry::shared().registerFontsIn(std::filesystem::path(TENLINES_RESOURCES) / "fonts");
        // A font problem is reported without stopping the set-up, so all of them are listed.
        for (const auto& problem : problems) ADD_FAILURE() << "font registration: " << problem;
        ui::registerToolkitClasses();
        registerApplicationClasses();
        clockSlot() = std::make_shared<ui::VirtualClock>();
        ui::RunLoop::shared().setClock(clockSlot());
    }
    configureScreen();
}

ui::VirtualClock& ToolkitEnvironment::clock() {
    // Reads the slot directly, as setUp does, so a test without the fixture gets its environment
    // on first use and the two do not call each other endlessly.
    if (!clockSlot()) setUp();
    return *clockSlot();
}

std::shared_ptr<ui::VirtualClock> ToolkitEnvironment::sharedClock() {
    // Called only to make sure that the slot is filled.
    clock();
    return clockSlot();
}

void ToolkitEnvironment::advance(double seconds) {
    // The clock moves first, so that the turn of the run loop already sees the new time.
    clock().advance(seconds);
    ui::RunLoop::shared().runOnce();
}

bool ToolkitEnvironment::settle() {
    constexpr double kFrame = 1.0 / 60;
    // At most 3600 frames of 1/60 second, or 60 virtual seconds, so something that never comes to
    // rest gives false and not a hang.
    for (int frame = 0; frame < 3600; ++frame) {
        if (ui::RunLoop::shared().isIdle()) return true;
        advance(kFrame);
    }
    return ui::RunLoop::shared().isIdle();
}

void ToolkitEnvironment::tap(ui::Point point) {
    auto window = ui::Screen::mainScreen().windowForTouchAt(point);
    if (!window) return;
    // The point is given on the screen but touches are sent in window coordinates: with the
    // window's corner at (0, 20), a tap at (50, 100) arrives at (50, 80). A point outside every
    // window does nothing.
    const ui::Point inWindow{point.x - window->frame().minX(), point.y - window->frame().minY()};
    window->sendTouch(ui::TouchPhase::Began, inWindow, clock().now());
    window->sendTouch(ui::TouchPhase::Ended, inWindow, clock().now());
    ui::RunLoop::shared().runOnce();
}

void ToolkitEnvironment::tap(const ui::View& view) {
    // A frame passes before any real tap, so layout is up to date.
    ui::RunLoop::shared().runOnce();
    const ui::Rect inWindow = view.convertRectToView(view.bounds(), nullptr);
    const ui::Rect windowFrame = view.window() ? view.window()->frame() : ui::Rect{};
    // The view's place in its window is moved to screen coordinates, because tap(point) looks up
    // the window itself and subtracts its corner again.
    tap(inWindow.offsetBy(windowFrame.minX(), windowFrame.minY()).center());
}

void ToolkitEnvironment::configureScreen(ui::Size size, double scale) {
    ui::Screen& screen = ui::Screen::mainScreen();
    // An unchanged screen that already has a surface is left alone, so calling this before every
    // test costs nothing; a changed size or scale configures it anew.
    if (screen.surface() && screen.bounds().size == size && screen.scale() == scale) return;
    screen.configure(size, scale);
}

std::shared_ptr<ui::Window> ToolkitEnvironment::makeWindow(const ui::Rect& bounds) {
    auto window = ui::Window::create(bounds);
    window->makeKeyAndVisible();
    return window;
}

std::shared_ptr<ui::Window> ToolkitEnvironment::makeScreenWindow() {
    return makeWindow(ui::Screen::mainScreen().bounds());
}

void ToolkitEnvironment::removeAllWindows() {
    ui::Screen& screen = ui::Screen::mainScreen();
    // Copy: removal changes the list.
    auto windows = screen.windows();
    for (const auto& window : windows) screen.removeWindow(window.get());
    // Animations left running would call their completions during a later
    // test; let them end now, on the virtual clock.
    for (int turn = 0; turn < 1000 && ui::Animator::shared().isAnimating(); ++turn) advance(1);
    // Closures still queued run now, while their own test is ending, and not in the next one.
    ui::MainQueue::shared().drain();
}

void ToolkitTest::SetUp() { ToolkitEnvironment::setUp(); }

void ToolkitTest::TearDown() {
    // Windows go first, so completions that run during the clean-up still find the bundle root
    // that the test left; only then is it put back.
    ToolkitEnvironment::removeAllWindows();
    ui::Bundle::mainBundle().setRoot(TENLINES_RESOURCES);
}

// The old root is read in the initializer, before the body replaces it. Nested scopes therefore
// restore each other's roots in reverse order.
ScopedBundleRoot::ScopedBundleRoot(const std::filesystem::path& root) : previous_(ui::Bundle::mainBundle().root()) {
    ui::Bundle::mainBundle().setRoot(root);
}

ScopedBundleRoot::~ScopedBundleRoot() { ui::Bundle::mainBundle().setRoot(previous_); }

ui::Color colorAtPoint(const ui::Image& image, ui::Point p) {
    // At scale 2 the point (10.3, 5) falls in pixel (20, 10).
    return image.colorAtPixel(static_cast<int>(std::floor(p.x * image.scale())),
                              static_cast<int>(std::floor(p.y * image.scale())));
}

bool nearColor(const ui::Color& a, const ui::Color& b, double tolerance) {
    // Each channel, alpha included, must be within the tolerance on its own: with 0.06, a red of
    // 0.46 is near 0.50 but not near 0.53.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

::testing::AssertionResult colorsNear(const ui::Color& actual, const ui::Color& expected, double tolerance) {
    if (nearColor(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.toString() << ", expected " << expected.toString()
                                         << " (tolerance " << tolerance << ")";
}

long differingPixels(const ui::Image& a, const ui::Image& b) {
    // Different sizes give -1, which is neither equality nor a count; callers must tell it from 0.
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
    long count = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        if (a.pixels()[i] != b.pixels()[i]) ++count;
    return count;
}

std::string firstDifference(const ui::Image& a, const ui::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return "sizes differ";
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        if (a.pixels()[i] == b.pixels()[i]) continue;
        // Pixels are stored row by row: in a picture 100 wide, index 250 is x 50, y 2, which at
        // scale 2 is the point 25,1.
        const int x = static_cast<int>(i % static_cast<std::size_t>(a.pixelWidth()));
        const int y = static_cast<int>(i / static_cast<std::size_t>(a.pixelWidth()));
        std::ostringstream text;
        text << "pixel " << x << "," << y << " (point " << x / a.scale() << "," << y / a.scale() << "): "
             << a.colorAtPixel(x, y).toString() << " vs " << b.colorAtPixel(x, y).toString();
        return text.str();
    }
    return "none";
}

::testing::AssertionResult everyFrameRepaintsExactly(const ui::Image& before) {
    // The caller takes the picture before, makes its change and then calls this, so the first
    // frame here is the one that paints the change.
    ui::Screen& screen = ui::Screen::mainScreen();
    long changedPixels = 0;
    int frames = 0;
    do {
        // A turn of the run loop repaints the damage of the frame.
        ToolkitEnvironment::advance(1.0 / 60);
        // Must be taken before displayAll, which repaints everything and would hide damage that
        // the partial repaint missed.
        auto partial = screen.snapshot();
        screen.displayAll();
        auto full = screen.snapshot();
        if (differingPixels(*partial, *full) != 0)
            return ::testing::AssertionFailure() << "frame " << frames
                                                 << ": partial repaint differs from a full one; first at "
                                                 << firstDifference(*partial, *full);
        // Overwritten in every frame, so the final check compares the last frame with the picture
        // from before the change.
        changedPixels = differingPixels(before, *full);
        ++frames;
    } while (!ui::RunLoop::shared().isIdle() && frames < 120);
    if (changedPixels <= 0) return ::testing::AssertionFailure() << "the change must show on screen";
    return ::testing::AssertionSuccess();
}

}  // namespace test
