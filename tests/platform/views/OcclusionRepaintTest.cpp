// A view painted over by a later opaque one is not painted, and no black is
// laid under what an opaque window covers; the pixels stay exactly those of a
// full repaint.
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"
#include "support/WindowScales.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;
using ui::Rect;
using ui::View;

std::shared_ptr<View> coloured(const Rect& frame, const std::optional<Color>& color) {
    auto view = View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// A view that fills itself with its colour and counts its drawing.
class CountingView : public View {
public:
    using View::View;
    int draws = 0;
    Color color{0.9, 0.2, 0.2, 1};

    void setColor(const Color& c) {
        color = c;
        setNeedsDisplay();
    }
    void drawRect(ui::GraphicsContext& context, const Rect&) override {
        ++draws;
        context.setFillColor(color);
        context.fillRect(bounds());
    }
};

// A covered view, partly under a cover laid over it as its later sibling,
// and a label over the cover.
struct Scene {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<CountingView> covered;
    std::shared_ptr<View> cover;
    std::shared_ptr<ui::Label> label;

    Scene() {
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color::whiteColor());
        auto holder = View::create({20, 40, 330, 400});
        window->addSubview(holder);
        covered = std::make_shared<CountingView>(Rect{30, 30, 200, 250});
        holder->addSubview(covered);
        cover = coloured({60, 50, 200, 300}, Color(0.2, 0.5, 0.8, 1));
        holder->addSubview(cover);
        label = ui::Label::create({80, 90, 150, 30});
        label->setText("Over the cover");
        holder->addSubview(label);
    }
    // A rectangle inside the cover and over the covered view, window space.
    static Rect insideBoth() { return {100, 110, 100, 120}; }
};

struct CoverCase {
    std::string name;
    std::function<void(Scene&)> shape;
    bool hides;
    // Window space; inside the cover and over the covered view.
    Rect damage = Scene::insideBoth();
};

class OcclusionRepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<CoverCase> {};

// Damage inside the cover leaves the covered view undrawn only when the
// cover hides it.
TEST_P(OcclusionRepaintTest, DamageUnderTheCoverDrawsTheCoveredViewOnlyWhereItShows) {
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    GetParam().shape(scene);
    screen.displayAll();
    scene.covered->draws = 0;
    scene.window->addDamage(GetParam().damage);
    EXPECT_GT(screen.displayIfNeeded(), 0);
    EXPECT_EQ(scene.covered->draws, GetParam().hides ? 0 : 1);
}

// The covered view changes, where it shows and under the cover; then only
// the label over the cover does, which repaints inside the cover alone, skipping the
// covered view if the cover hides it. Each repaint gives the pixels of a full
// one.
TEST_P(OcclusionRepaintTest, RepaintsUnderTheCoverGiveThePixelsOfAFullRepaint) {
    for (double scale : test::windowScales()) {
        ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, scale);
        ui::Screen& screen = ui::Screen::mainScreen();
        Scene scene;
        GetParam().shape(scene);
        screen.displayAll();
        const std::vector<std::pair<std::string, std::function<void()>>> changes{
            {"the covered view", [&] { scene.covered->setColor(Color(0.1, 0.8, 0.3, 1)); }},
            {"the label over the cover", [&] { scene.label->setText("Changed over the cover"); }}};
        for (const auto& [what, change] : changes) {
            auto before = screen.snapshot();
            change();
            screen.displayIfNeeded();
            auto partial = screen.snapshot();
            screen.displayAll();
            auto full = screen.snapshot();
            EXPECT_GT(test::differingPixels(*before, *full), 0) << what << " at scale " << scale;
            EXPECT_EQ(test::differingPixels(*partial, *full), 0)
                << what << " at scale " << scale << ": differs from a full repaint; first at "
                << test::firstDifference(*partial, *full);
        }
        ToolkitEnvironment::removeAllWindows();
    }
}

std::vector<CoverCase> coverCases() {
    return {
        {"Opaque", [](Scene&) {}, true},
        {"OpaqueAtAFractionalPlace", [](Scene& s) { s.cover->setFrame({60.3, 50.7, 200, 300}); }, true},
        {"ThroughAnOpaqueSubview",
         [](Scene& s) {
             s.cover->setBackgroundColor(std::nullopt);
             s.cover->insertSubviewAtIndex(coloured({10, 20, 180, 250}, Color(0.9, 0.9, 0.5, 1)), 0);
         },
         true},
        // The pixels the damage touches at the cover's left edge are its
        // only in part.
        {"DamageAtAFractionalEdge", [](Scene& s) { s.cover->setFrame({60.3, 50.7, 200, 300}); }, false,
         Rect{80.3, 110, 100, 120}},
        // Both reach the edge of a mask at a fractional place, whose pixels
        // show them in part.
        {"AtTheEdgeOfAFractionalMask",
         [](Scene& s) {
             auto holder = s.cover->superview();
             holder->setClipsToBounds(true);
             holder->setFrame({20.3, 40, 330, 400});
             s.covered->setFrame({-20, 30, 200, 250});
             s.cover->setFrame({-10, 50, 270, 300});
         },
         false, Rect{20, 110, 60, 100}},
        {"TranslucentBackground", [](Scene& s) { s.cover->setBackgroundColor(Color(0.2, 0.5, 0.8, 0.95)); }, false},
        {"NoBackground", [](Scene& s) { s.cover->setBackgroundColor(std::nullopt); }, false},
        {"Faded", [](Scene& s) { s.cover->setAlpha(0.97); }, false},
        {"Rounded", [](Scene& s) { s.cover->layer().setCornerRadius(120); }, false},
        {"Hidden", [](Scene& s) { s.cover->setHidden(true); }, false},
        {"TooSmall", [](Scene& s) { s.cover->setFrame({120, 120, 60, 60}); }, false},
        {"OpaqueSubviewFaded",
         [](Scene& s) {
             s.cover->setBackgroundColor(std::nullopt);
             auto inner = coloured({10, 20, 180, 250}, Color(0.9, 0.9, 0.5, 1));
             inner->setAlpha(0.9);
             s.cover->insertSubviewAtIndex(inner, 0);
         },
         false},
        {"OpaqueSubviewInARoundedMask",
         [](Scene& s) {
             s.cover->setBackgroundColor(std::nullopt);
             s.cover->layer().setCornerRadius(30);
             s.cover->setClipsToBounds(true);
             s.cover->insertSubviewAtIndex(coloured({10, 20, 180, 250}, Color(0.9, 0.9, 0.5, 1)), 0);
         },
         false},
        {"SizeAnimating",
         [](Scene& s) {
             View::animateWithDuration(1, [&] { s.cover->setFrame({60, 50, 260, 330}); });
             ToolkitEnvironment::advance(0.1);
         },
         false},
    };
}

INSTANTIATE_TEST_SUITE_P(Covers, OcclusionRepaintTest, ::testing::ValuesIn(coverCases()),
                         [](const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

// Where no window paints opaque pixels the screen shows black, as on a fresh
// backing store; a window that does cover needs none under it.
class BlackUnderWindowsTest : public test::ToolkitTest {};

TEST_F(BlackUnderWindowsTest, TheScreenIsBlackWhereNoWindowPaintsOpaquely) {
    struct Case {
        std::string name;
        std::function<void(ui::Window&)> shape;
    };
    for (const Case& c : {Case{"no background", [](ui::Window& w) { w.setBackgroundColor(std::nullopt); }},
                          Case{"translucent", [](ui::Window& w) { w.setBackgroundColor(Color(1, 1, 1, 0.5)); }},
                          Case{"faded", [](ui::Window& w) { w.setAlpha(0.6); }},
                          Case{"opaque", [](ui::Window& w) { w.setBackgroundColor(Color(0.9, 0.9, 1, 1)); }}}) {
        ui::Screen& screen = ui::Screen::mainScreen();
        auto window = ToolkitEnvironment::makeWindow({20, 30, 300, 400});
        c.shape(*window);
        auto mover = coloured({40, 40, 120, 90}, Color(0.8, 0.3, 0.1, 1));
        window->addSubview(mover);
        screen.displayAll();
        mover->setCenter({200, 300});
        screen.displayIfNeeded();
        auto partial = screen.snapshot();
        // A new backing store starts black.
        screen.configure(screen.bounds().size, screen.scale());
        screen.displayAll();
        auto fresh = screen.snapshot();
        EXPECT_EQ(test::differingPixels(*partial, *fresh), 0)
            << c.name << ": first at " << test::firstDifference(*partial, *fresh);
        ToolkitEnvironment::removeAllWindows();
    }
}

}  // namespace
