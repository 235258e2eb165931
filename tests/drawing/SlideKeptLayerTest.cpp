// A screen whose canvas holds lines slides in a push and a pop, and a canvas
// lies under a fading alert: every frame's partial repaint, kept layers
// copied in, equals a full repaint of the same frame at every window scale,
// a change inside a moving canvas shows, and where the screens slide on
// whole device pixels each canvas is drawn once for the whole slide.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/WhiteboardView.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/graphics/Image.h"
#include "platform/runtime/RunLoop.h"
#include "platform/views/ImageContext.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/TestLines.h"
#include "support/ToolkitEnvironment.h"
#include "support/WindowScales.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;
using ui::Point;

// A canvas that counts its draws (one a tile).
class CountingCanvas : public WhiteboardView {
public:
    using WhiteboardView::WhiteboardView;
    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override {
        ++draws;
        WhiteboardView::drawRect(context, dirtyRect);
    }
    int draws = 0;
};

// Wavy lines over most of the canvas, with sharp turns; `shift` moves them.
std::vector<std::shared_ptr<const Line>> wavyLines(double shift) {
    std::vector<std::shared_ptr<const Line>> lines;
    const Color colors[] = {Color(0.8, 0.1, 0.2, 1), Color(0.1, 0.3, 0.8, 1), Color(0.1, 0.6, 0.3, 1)};
    for (int l = 0; l < 3; ++l) {
        std::vector<Point> points;
        for (int i = 0; i < 300; ++i) {
            const double t = i / 300.0;
            points.push_back({20.3 + shift + 330 * t, 90 + 170 * l + 60 * std::sin(t * 41 + l) + (i % 7 == 0 ? 9 : 0)});
        }
        lines.push_back(test::lineOf(points, colors[l], 2.5 + 3 * l));
    }
    return lines;
}

// A screen whose root view is a white canvas holding lines.
class CanvasScreen : public ui::ViewController {
public:
    explicit CanvasScreen(double shift) : shift_(shift) {}
    void loadView() override {
        auto canvas = std::make_shared<CountingCanvas>(ui::Screen::mainScreen().bounds());
        canvas->setBackgroundColor(Color::whiteColor());
        canvas->setBaseLines(wavyLines(shift_));
        setView(canvas);
    }
    CountingCanvas& canvas() { return static_cast<CountingCanvas&>(*view()); }

private:
    double shift_;
};

// A navigation stack of two canvas screens, the first one shown.
struct Scene {
    std::shared_ptr<ui::Window> window = ToolkitEnvironment::makeScreenWindow();
    std::shared_ptr<CanvasScreen> first = std::make_shared<CanvasScreen>(0);
    std::shared_ptr<CanvasScreen> second = std::make_shared<CanvasScreen>(7.5);
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(first);

    explicit Scene(bool onDevicePixels) {
        window->setBackgroundColor(Color::whiteColor());
        navigation->setSlidesOnDevicePixels(onDevicePixels);
        window->setRootViewController(navigation);
        second->navigationItem()->setTitle("Second");
    }

    // The second screen laid out in the stack (pushed and popped at once),
    // the first one on show, everything settled.
    void layOutSecond() {
        navigation->pushViewController(second, false);
        navigation->popViewControllerAnimated(false);
        EXPECT_TRUE(ToolkitEnvironment::settle());
    }

    void presentAlert() {
        auto alert = ui::AlertController::alertControllerWithTitle("Heads up!", "Are you sure you're done?",
                                                                   ui::AlertControllerStyle::Alert);
        alert->addAction(ui::AlertAction::actionWithTitle("Yep!", ui::AlertActionStyle::Default));
        first->presentViewController(alert, true);
    }
};

struct Slide {
    std::string name;
    std::function<void(Scene&)> prepare;  // done and settled before
    std::function<void(Scene&)> apply;
    // Done at the third frame of the change, if any: a change inside a view
    // that moves.
    std::function<void(Scene&)> midway;
};

struct SlideCase {
    Slide slide;
    double scale;
    bool onDevicePixels;
};

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.slide.name << " at scale " << c.scale << (c.onDevicePixels ? " on device pixels" : "");
}

// The second canvas's lines moved down: a change of its content.
void redrawSecond(Scene& s) { s.second->canvas().setBaseLines(wavyLines(30)); }

const std::vector<Slide>& slides() {
    static const std::vector<Slide> all{
        {"Push", {}, [](Scene& s) { s.navigation->pushViewController(s.second, true); }, {}},
        {"Pop",
         [](Scene& s) { s.navigation->pushViewController(s.second, false); },
         [](Scene& s) { s.navigation->popViewControllerAnimated(true); },
         {}},
        {"PushChangingTheComingCanvas",
         {},
         [](Scene& s) { s.navigation->pushViewController(s.second, true); },
         redrawSecond},
        {"PopChangingTheLeavingCanvas", [](Scene& s) { s.navigation->pushViewController(s.second, false); },
         [](Scene& s) { s.navigation->popViewControllerAnimated(true); }, redrawSecond},
        {"AlertFadingIn", {}, [](Scene& s) { s.presentAlert(); }, {}},
        {"AlertFadingOut",
         [](Scene& s) { s.presentAlert(); },
         [](Scene& s) { s.first->dismissViewControllerAnimated(true); },
         {}},
    };
    return all;
}

std::vector<SlideCase> allCases() {
    std::vector<SlideCase> cases;
    for (double scale : test::windowScales())
        for (const auto& slide : slides())
            for (bool onPixels : {false, true}) cases.push_back({slide, scale, onPixels});
    return cases;
}

class SlideKeptLayerTest : public test::ToolkitTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideKeptLayerTest, EveryFrameEqualsAFullRepaint) {
    const SlideCase& c = GetParam();
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, c.scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene(c.onDevicePixels);
    if (c.slide.prepare) c.slide.prepare(scene);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    screen.displayAll();
    const auto before = screen.snapshot();

    c.slide.apply(scene);
    int frame = 0;
    do {
        // A stale kept layer copied in after the change would differ from
        // the full repaint, which draws the new lines.
        if (frame == 3 && c.slide.midway) c.slide.midway(scene);
        ToolkitEnvironment::advance(1.0 / 60);
        const auto partial = screen.snapshot();
        screen.displayAll();
        const auto full = screen.snapshot();
        ASSERT_EQ(test::differingPixels(*partial, *full), 0)
            << "frame " << frame << ": first difference at " << test::firstDifference(*partial, *full);
        ++frame;
    } while (!ui::RunLoop::shared().isIdle() && frame < 120);
    EXPECT_GT(frame, 3);
    EXPECT_GT(test::differingPixels(*before, *screen.snapshot()), 0) << "the change must show on screen";
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideKeptLayerTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<SlideCase>& info) {
                             return info.param.slide.name + "_Scale" + test::scaleName(info.param.scale) +
                                    (info.param.onDevicePixels ? "_OnDevicePixels" : "");
                         });

}  // namespace

namespace {

// The draws of one whole drawing of `canvas`: rendered into a picture at the
// screen's scale.
int drawsOfAWholeDrawing(CountingCanvas& canvas) {
    const int before = canvas.draws;
    ui::GraphicsBeginImageContextWithOptions(canvas.bounds().size, true, 0);
    canvas.layer().renderInContext(*ui::GraphicsGetCurrentContext());
    ui::GraphicsEndImageContext();
    const int draws = canvas.draws - before;
    canvas.draws = before;
    return draws;
}

class KeptLayerUseTest : public test::ToolkitTest, public ::testing::WithParamInterface<double> {
protected:
    // The two screens at the scale under test, the second laid out.
    Scene& laidOutScene(bool slidesOnDevicePixels) {
        ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, GetParam());
        scene_.emplace(slidesOnDevicePixels);
        scene_->layOutSecond();
        return *scene_;
    }

private:
    std::optional<Scene> scene_;
};

TEST_P(KeptLayerUseTest, OnDevicePixelsEachCanvasIsDrawnOnceForAWholeSlideOrFade) {
    Scene& scene = laidOutScene(true);
    CountingCanvas& first = scene.first->canvas();
    CountingCanvas& second = scene.second->canvas();
    const int whole = drawsOfAWholeDrawing(first);
    ASSERT_GT(whole, 1);
    ASSERT_EQ(drawsOfAWholeDrawing(second), whole);

    first.draws = second.draws = 0;
    scene.navigation->pushViewController(scene.second, true);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(first.draws, whole) << "the covered canvas, in the push";
    EXPECT_EQ(second.draws, whole) << "the coming canvas, in the push";

    first.draws = second.draws = 0;
    scene.navigation->popViewControllerAnimated(true);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(first.draws, whole) << "the canvas coming back, in the pop";
    EXPECT_EQ(second.draws, whole) << "the leaving canvas, in the pop";

    first.draws = 0;
    scene.presentAlert();
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(first.draws, whole) << "the canvas under the alert's dimming";
}

TEST_P(KeptLayerUseTest, SlidingByFractionsOfAPixelEveryFrameDrawsAgain) {
    Scene& scene = laidOutScene(false);
    CountingCanvas& second = scene.second->canvas();
    const int whole = drawsOfAWholeDrawing(second);
    second.draws = 0;
    scene.navigation->pushViewController(scene.second, true);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // No kept layer is exact there: the frames' tiles are drawn again.
    EXPECT_GT(second.draws, 2 * whole);
}

TEST_P(KeptLayerUseTest, AChangeMidSlideDrawsTheChangedCanvasAgainOnce) {
    Scene& scene = laidOutScene(true);
    CountingCanvas& first = scene.first->canvas();
    CountingCanvas& second = scene.second->canvas();
    const int whole = drawsOfAWholeDrawing(first);
    first.draws = second.draws = 0;
    scene.navigation->pushViewController(scene.second, true);
    for (int frame = 0; frame < 4; ++frame) ToolkitEnvironment::advance(1.0 / 60);
    redrawSecond(scene);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(first.draws, whole);
    EXPECT_EQ(second.draws, 2 * drawsOfAWholeDrawing(second));
}

INSTANTIATE_TEST_SUITE_P(Scales, KeptLayerUseTest, ::testing::ValuesIn(test::windowScales()),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Scale" + test::scaleName(info.param);
                         });

}  // namespace
