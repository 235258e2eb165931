/*
 * Renders views and direct drawing into off-screen image contexts and checks the resulting pixels.
 * Beginning a context makes it current, drawing goes to the current context, the image is taken
 * from it, and ending it brings back the one before. The image therefore has to be fetched before
 * the context ends, and each begin needs its own end. The tests cover size and scale, opacity, the
 * coordinate space of a rendered layer, strokes and their caps, and nesting.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::colorsNear;
using ui::Color;
using ui::Point;
using ui::Rect;
using ui::Size;

// A view that draws whatever the test gives it.
class SketchView : public ui::View {
public:
    // The function is stored and runs later, during rendering. Whatever it captures by reference
    // must outlive the rendering, which holds in these tests because both happen in one scope.
    SketchView(const Rect& frame, std::function<void(ui::GraphicsContext&)> draw) : View(frame), draw_(std::move(draw)) {}
    void drawRect(ui::GraphicsContext& context, const Rect&) override { draw_(context); }

private:
    std::function<void(ui::GraphicsContext&)> draw_;
};

// Gives a picture of the view at the size of its bounds. The context is begun and ended here, so
// the caller's current context is the same afterwards.
std::shared_ptr<const ui::Image> renderView(ui::View& view, bool opaque, double scale) {
    ui::GraphicsBeginImageContextWithOptions(view.bounds().size, opaque, scale);
    view.layer().renderInContext(*ui::GraphicsGetCurrentContext());
    // Must come before the end call, after which this context is no longer the current one.
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

class ImageContextTest : public test::ToolkitTest {};

TEST_F(ImageContextTest, PixelSizeIsPointsTimesScale) {
    struct Case {
        Size points;
        double scale;
        int width, height;
    };
    // Sizes that are not whole pixels grow to the next one: 1 point at scale 2.5 is 2.5 pixels and
    // gives a height of 3. 10.5 points at scale 2 is exactly 21.
    for (const Case& c : {Case{{10, 20}, 1, 10, 20}, Case{{10.5, 3}, 2, 21, 6}, Case{{7, 9}, 3, 21, 27},
                          Case{{100, 1}, 2.5, 250, 3}}) {
        SCOPED_TRACE(testing::Message() << c.points.width << "x" << c.points.height << " @" << c.scale);
        ui::GraphicsBeginImageContextWithOptions(c.points, false, c.scale);
        auto image = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        EXPECT_EQ(image->scale(), c.scale);
        // The buffer has one entry per pixel with no padding at the row ends. The cast makes the
        // product a std::size_t, like the size it is compared with.
        EXPECT_EQ(image->pixels().size(), static_cast<std::size_t>(c.width) * c.height);
    }
}

TEST_F(ImageContextTest, ScaleZeroMeansTheScreensScale) {
    // Two scales are tried so that a fixed default cannot pass. The same 40 by 30 points give 120
    // by 90 pixels at scale 3 and 40 by 30 at scale 1.
    for (double screenScale : {3.0, 1.0}) {
        test::ToolkitEnvironment::configureScreen(test::ToolkitEnvironment::kScreenSize, screenScale);
        ui::GraphicsBeginImageContextWithOptions({40, 30}, false, 0);
        auto image = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        EXPECT_EQ(image->scale(), screenScale);
        EXPECT_EQ(image->pixelWidth(), static_cast<int>(40 * screenScale));
        EXPECT_EQ(image->size(), (Size{40, 30}));
    }
}

TEST_F(ImageContextTest, OpaqueContextGivesAPictureWithoutAlpha) {
    // Paints only the middle; the rest stays as the context started.
    auto view = ui::View::create({0, 0, 30, 30});
    view->addSubview([] {
        auto inner = ui::View::create({10, 10, 10, 10});
        // Half transparent, so the result depends on what lies beneath: black in the opaque
        // context, nothing in the clear one.
        inner->setBackgroundColor(Color(0.2, 0.4, 0.6, 0.5));
        return inner;
    }());

    auto opaque = renderView(*view, true, 2);
    EXPECT_TRUE(opaque->isOpaque());
    // The top byte of a pixel is its alpha. ASSERT stops at the first bad pixel instead of
    // reporting thousands.
    for (std::uint32_t pixel : opaque->pixels()) ASSERT_EQ(pixel >> 24, 0xffu);
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*opaque, {1, 1}), Color::blackColor()));
    // Half of (0.2, 0.4, 0.6) over black gives (0.1, 0.2, 0.3) at full alpha.
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*opaque, {15, 15}), Color(0.1, 0.2, 0.3, 1)));

    auto clear = renderView(*view, false, 2);
    EXPECT_FALSE(clear->isOpaque());
    EXPECT_EQ(clear->pixels().front(), 0u);
    EXPECT_EQ(clear->pixels().back(), 0u);
    // The colour is read back without the alpha multiplied in, so it equals the one that was set.
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*clear, {15, 15}), Color(0.2, 0.4, 0.6, 0.5)));
    long transparent = 0;
    for (std::uint32_t pixel : clear->pixels()) transparent += pixel == 0;
    // At scale 2 the picture is 60 pixels square and the painted part 20, which leaves 3600 - 400
    // = 3200 empty pixels.
    EXPECT_EQ(transparent, 60 * 60 - 20 * 20);
}

TEST_F(ImageContextTest, RendersTheViewInItsOwnSpaceAtFullOpacity) {
    // Frame position and the view's own alpha do not matter; its bounds origin does.
    auto view = ui::View::create({200, 300, 40, 40});
    view->setAlpha(0.25);
    view->setBackgroundColor(Color(1, 0, 0, 1));
    auto marker = ui::View::create({20, 20, 10, 10});
    marker->setBackgroundColor(Color(0, 0, 1, 1));
    view->addSubview(marker);
    // The bounds now start at (10, 10), so the marker at (20, 20) shows up at (10, 10) to (20, 20)
    // in the picture. That makes (15, 15) blue and (25, 25) red; without the shift (25, 25) would
    // be blue.
    view->setBounds({10, 10, 40, 40});

    auto image = renderView(*view, false, 2);
    ASSERT_EQ(image->pixelWidth(), 80);
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {1, 1}), Color(1, 0, 0, 1)));
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {15, 15}), Color(0, 0, 1, 1)));
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {25, 25}), Color(1, 0, 0, 1)));
}

TEST_F(ImageContextTest, StrokeHasItsColourAlongItsCentre) {
    const Color stroke(0.1, 0.6, 0.3, 1);
    SketchView view({0, 0, 100, 100}, [&](ui::GraphicsContext& context) {
        context.setStrokeColor(stroke);
        context.setLineWidth(4);
        context.beginPath();
        context.moveToPoint({10, 50});
        context.addLineToPoint({90, 50});
        // A second move starts a separate line in the same path, so one strokePath call paints
        // both without joining them.
        context.moveToPoint({30, 10});
        context.addLineToPoint({30, 40});
        context.strokePath();
    });
    auto image = renderView(view, false, 2);
    // Width 4 reaches 2 points to each side, so the lines cover y 48 to 52 and x 28 to 32. The
    // samples lie on the centre lines and close to the edges and ends.
    for (Point p : {Point{50, 50}, Point{11, 49}, Point{89, 51}, Point{30, 25}, Point{31.5, 11}})
        EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, p), stroke)) << "at " << p.x << "," << p.y;
    // Butt caps end the line at its end points; nothing beyond its width.
    for (Point p : {Point{9, 50}, Point{91, 50}, Point{50, 52.5}, Point{50, 47}, Point{30, 9}})
        EXPECT_EQ(test::colorAtPoint(*image, p).alpha(), 0) << "at " << p.x << "," << p.y;
}

TEST_F(ImageContextTest, OnePointPathPaintsNothingWithButtCaps) {
    struct Case {
        ui::LineCap cap;
        bool paints;
    };
    for (const Case& c : {Case{ui::LineCap::Butt, false}, Case{ui::LineCap::Round, true}}) {
        SCOPED_TRACE(c.paints ? "round caps" : "butt caps");
        SketchView view({0, 0, 40, 40}, [&](ui::GraphicsContext& context) {
            context.setStrokeColor(Color::blackColor());
            context.setLineWidth(10);
            context.setLineCap(c.cap);
            context.beginPath();
            context.moveToPoint({20, 20});
            // Adding a line to the point already reached makes a segment of zero length, which has
            // no direction and can show nothing but its caps.
            context.addLineToPoint({20, 20});
            context.strokePath();
        });
        auto image = renderView(view, false, 2);
        long painted = 0;
        for (std::uint32_t pixel : image->pixels()) painted += pixel != 0;
        // A round cap of width 10 is a disc 20 pixels across at scale 2, about 314 pixels, so 100
        // is an easy lower bound.
        if (c.paints) EXPECT_GT(painted, 100);
        else EXPECT_EQ(painted, 0);
    }
}

TEST_F(ImageContextTest, DefaultStrokeStateIsWidthOneButtCaps) {
    // Neither width nor cap is set, so the result shows the context's starting values.
    SketchView view({0, 0, 20, 20}, [](ui::GraphicsContext& context) {
        context.setStrokeColor(Color::blackColor());
        context.beginPath();
        context.moveToPoint({5, 10.5});
        context.addLineToPoint({15, 10.5});
        context.strokePath();
    });
    auto image = renderView(view, false, 1);
    // Width 1 centred on y = 10.5 covers exactly row 10; butt caps stop at x 5 and 15.
    std::vector<std::string> wrong;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = y == 10 && x >= 5 && x < 15;
            const double alpha = image->colorAtPixel(x, y).alpha();
            // Alpha is compared exactly, because the line lies on whole pixels and no edge should
            // be blended. Wrong pixels are collected so that one failure can give their number and
            // extent.
            if (alpha != (inside ? 1.0 : 0.0))
                wrong.push_back(std::to_string(x) + "," + std::to_string(y) + " alpha " + std::to_string(alpha));
        }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels wrong, first " << (wrong.empty() ? "" : wrong.front())
                               << ", last " << (wrong.empty() ? "" : wrong.back());
}

TEST_F(ImageContextTest, ContextsNestAndTheInnermostIsCurrent) {
    EXPECT_EQ(ui::GraphicsGetCurrentContext(), nullptr);
    EXPECT_EQ(ui::GraphicsGetImageFromCurrentImageContext(), nullptr);
    ui::GraphicsBeginImageContextWithOptions({10, 10}, false, 1);
    // Kept as a plain pointer to recognise the outer context once the inner one has ended.
    auto* outer = ui::GraphicsGetCurrentContext();
    ASSERT_NE(outer, nullptr);
    outer->setFillColor(Color(1, 0, 0, 1));
    outer->fillRect({0, 0, 10, 10});

    ui::GraphicsBeginImageContextWithOptions({4, 4}, false, 1);
    auto* inner = ui::GraphicsGetCurrentContext();
    ASSERT_NE(inner, outer);
    // The image comes from the inner context, 4 pixels wide, and not from the outer one, which has
    // 10.
    EXPECT_EQ(ui::GraphicsGetImageFromCurrentImageContext()->pixelWidth(), 4);
    ui::GraphicsEndImageContext();

    EXPECT_EQ(ui::GraphicsGetCurrentContext(), outer);
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    EXPECT_EQ(image->pixelWidth(), 10);
    // The red painted before the nested context began is still there, so the inner one did not
    // disturb the outer pixels.
    EXPECT_TRUE(colorsNear(image->colorAtPixel(5, 5), Color(1, 0, 0, 1)));
    ui::GraphicsEndImageContext();
    EXPECT_EQ(ui::GraphicsGetCurrentContext(), nullptr);
}

}  // namespace
