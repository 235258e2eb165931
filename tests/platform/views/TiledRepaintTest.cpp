#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/RepaintCase.h"
#include "support/ToolkitEnvironment.h"

namespace {

using ui::Color;
using ui::Point;
using ui::Rect;
using ui::View;

// One antialiased polyline, drawn in tiles. A new point damages only what
// its segment paints; the toolkit must round that out to whole tiles, since
// stroking a longer path changes pixels of the older segments in the same
// rows of a tile. Each tile strokes only the segments that reach it, as a
// view drawing in tiles must: Cairo's pixels in a tile can change with any
// part of the path, however far away.
class PolylineView : public View {
public:
    static constexpr double kLineWidth = 5;

    explicit PolylineView(const Rect& frame) : View(frame) { setDrawsInTiles(true); }

    Point lastPoint() const { return points_.back(); }

    // `point` in own space.
    void addPoint(Point point) {
        const Point from = points_.empty() ? point : points_.back();
        points_.push_back(point);
        setNeedsDisplayInRect(footprint(from, point));
    }

    void drawRect(ui::GraphicsContext& context, const Rect& dirtyRect) override {
        context.setStrokeColor(Color(0.2, 0.1, 0.7, 0.9));
        context.setLineWidth(kLineWidth);
        context.setLineCap(ui::LineCap::Round);
        context.setLineJoin(ui::LineJoin::Round);
        context.beginPath();
        // A run of segments that reach the tile is one subpath; where one is
        // left out the join lies wholly outside the tile.
        bool inRun = false;
        for (std::size_t i = 1; i < points_.size(); ++i) {
            const bool reaches = footprint(points_[i - 1], points_[i]).intersects(dirtyRect);
            if (reaches && !inRun) context.moveToPoint(points_[i - 1]);
            if (reaches) context.addLineToPoint(points_[i]);
            inRun = reaches;
        }
        context.strokePath();
    }

private:
    // What the segment from `from` to `to` paints, with its round caps and
    // joins (own space).
    static Rect footprint(Point from, Point to) {
        return Rect(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y))
            .insetBy(-kLineWidth / 2, -kLineWidth / 2);
    }

    std::vector<Point> points_;
};

// A window below the screen's top holding a scrolled view with the canvas at
// fractional points, so at scales 2 and 3 the canvas starts between device
// pixels. The canvas holds a zig-zag with many segments in each row of tiles.
struct Scene {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<View> holder;
    std::shared_ptr<PolylineView> canvas;

    Scene() {
        window = test::ToolkitEnvironment::makeWindow({0, 20.5, 375, 620});
        window->setBackgroundColor(Color::whiteColor());
        holder = View::create({12.3, 40.7, 340, 500});
        holder->setBackgroundColor(Color(0.9, 0.9, 0.85, 1));
        holder->setBounds({0, 3.3, 340, 500});
        canvas = std::make_shared<PolylineView>(Rect{5.1, 7.45, 320, 460});
        holder->addSubview(canvas);
        window->addSubview(holder);
        for (int i = 0; i < 80; ++i) canvas->addPoint({4 + i * 3.9, i % 2 ? 450.0 - i * 2.1 : 10 + i * 2.6});
    }
};

using Change = test::SceneChange<Scene>;
using RepaintCase = test::RepaintCase<Scene>;

class TiledRepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<RepaintCase> {};

// The canvas damages only its new segment, yet repainting the damage gives
// the very picture a full repaint gives.
TEST_P(TiledRepaintTest, SegmentDamageRepaintEqualsFullRepaint) {
    test::ToolkitEnvironment::configureScreen(test::ToolkitEnvironment::kScreenSize, GetParam().scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    screen.displayAll();
    ASSERT_EQ(screen.displayIfNeeded(), 0) << "nothing is left to repaint after a full repaint";
    auto before = screen.snapshot();

    GetParam().change.apply(scene);
    const long repainted = screen.displayIfNeeded();
    auto partial = screen.snapshot();
    screen.displayAll();
    auto full = screen.snapshot();

    EXPECT_GT(test::differingPixels(*before, *full), 0) << "the change must show on screen";
    EXPECT_EQ(test::differingPixels(*partial, *full), 0)
        << "partial repaint differs from a full repaint; first at " << test::firstDifference(*partial, *full);
    EXPECT_GT(repainted, 0);
    EXPECT_LT(repainted, static_cast<long>(partial->pixels().size()) / 4);
}

std::vector<Change> changes() {
    auto extendBy = [](Point delta) {
        return [delta](Scene& s) { s.canvas->addPoint(s.canvas->lastPoint() + delta); };
    };
    return {
        {"ShortSegment", extendBy({-3.1, 2.2})},
        {"SegmentAcrossTiles", extendBy({-70.3, -55.6})},
        {"SegmentIntoCanvasCorner", [](Scene& s) { s.canvas->addPoint({319.5, 459.5}); }},
        {"SegmentPastCanvasEdge", [](Scene& s) { s.canvas->addPoint({331.2, 250.4}); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Changes, TiledRepaintTest, ::testing::ValuesIn(test::atWindowScales(changes())),
                         test::repaintCaseName<Scene>);

// A small damage of a view drawing in tiles, and the device pixels the
// screen then repaints: whole tiles of the grid fixed to the view's device
// origin (rounded down to a pixel), cut at the view's bounds.
struct TileDamageCase {
    std::string name;
    double scale;
    Rect windowFrame;  // screen points
    Point scroll;      // the bounds origin of a superview filling the window
    Rect viewFrame;    // that superview's own space
    Rect damage;       // the view's own space
    std::tuple<int, int, int, int> repainted;  // x, y, width, height in device pixels
};

void PrintTo(const TileDamageCase& c, std::ostream* os) { *os << c.name; }

class TileDamageTest : public test::ToolkitTest, public ::testing::WithParamInterface<TileDamageCase> {};

TEST_P(TileDamageTest, RepaintsWholeTilesOfTheViewsGrid) {
    const TileDamageCase& c = GetParam();
    test::ToolkitEnvironment::configureScreen(test::ToolkitEnvironment::kScreenSize, c.scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    auto window = test::ToolkitEnvironment::makeWindow(c.windowFrame);
    auto holder = View::create(window->bounds());
    holder->setBounds({c.scroll, window->bounds().size});
    auto view = View::create(c.viewFrame);
    view->setDrawsInTiles(true);
    holder->addSubview(view);
    window->addSubview(holder);
    screen.displayAll();
    screen.takeRepaintedPixels();

    view->setNeedsDisplayInRect(c.damage);
    screen.displayIfNeeded();
    const auto repainted = screen.takeRepaintedPixels();
    ASSERT_EQ(repainted.size(), 1u);
    EXPECT_EQ(std::make_tuple(repainted[0].x, repainted[0].y, repainted[0].width, repainted[0].height), c.repainted);
}

// Worked by hand. At scale 2 this view starts at device (20.5, 41.5), so its
// grid starts at pixel (20, 41); at scale 3 at (30.75, 62.25), grid at
// (30, 62). Its bounds end at device (420.5, 341.5) at scale 2.
const Rect kScreenWindow{0, 0, 375, 667};
const Rect kFractionalView{10.25, 20.75, 200, 150};

INSTANTIATE_TEST_SUITE_P(
    Cases, TileDamageTest,
    ::testing::Values(
        // Device x 100.5 to 110.5 lies in tile 1 (84 to 148); y 101.5 to
        // 109.5 spans tiles 0 and 1, cut at the bounds' top at 41.5.
        TileDamageCase{"FractionalOriginAtScale2", 2, kScreenWindow, {}, kFractionalView, {40, 30, 5, 4},
                       {84, 41, 64, 128}},
        // x 150.75 to 165.75: tiles 1 and 2 (94 to 222); y 152.25 to
        // 164.25: tile 1 (126 to 190).
        TileDamageCase{"FractionalOriginAtScale3", 3, kScreenWindow, {}, kFractionalView, {40, 30, 5, 4},
                       {94, 126, 128, 64}},
        // Tile 6 across (404 to 468) and tile 4 down (297 to 361), both cut
        // where the bounds end, in the pixels 420 and 341 they end in.
        TileDamageCase{"CutAtTheFarEdges", 2, kScreenWindow, {}, kFractionalView, {195, 145, 3, 3},
                       {404, 297, 17, 45}},
        // Left of the bounds the view draws nothing: the damage stays as
        // given, device 4.5 to 12.5 and 61.5 to 69.5.
        TileDamageCase{"OutsideTheBoundsAsGiven", 2, kScreenWindow, {}, kFractionalView, {-8, 10, 4, 4},
                       {4, 61, 9, 9}},
        // The window, and so the view, starts at device y 100.5: the grid
        // starts at 100. x 200 to 220 is tile 3 (192 to 256), y 240.5 to
        // 260.5 tile 2 (228 to 292).
        TileDamageCase{"WindowAtFractionalPixel", 2, {0, 50.25, 375, 400}, {}, {0, 0, 375, 300},
                       {100, 70, 10, 10}, {192, 228, 64, 64}},
        // Scrolled 10.1 points, the view starts at device y 29.7, grid at 29:
        // x 300 to 330 is tiles 4 and 5 (256 to 384), y 239.7 to 269.7
        // tile 3 (221 to 285).
        TileDamageCase{"InScrolledSuperview", 3, kScreenWindow, {0, 10.1}, {0, 20, 375, 300}, {100, 70, 10, 10},
                       {256, 221, 128, 64}}),
    [](const ::testing::TestParamInfo<TileDamageCase>& info) { return info.param.name; });

}  // namespace
