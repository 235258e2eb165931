// A view whose size animates paints its background, rounded corners, border
// and subviews at the size on show, and each frame repaints exactly.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/runtime/RunLoop.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;
using ui::Point;
using ui::Rect;

const Color kPage(0.95, 0.93, 0.85, 1);
const Color kCard(0.2, 0.3, 0.7, 1);
const Color kRing(0.9, 0.2, 0.1, 1);
const Color kDot(0.1, 0.8, 0.3, 1);

// Keeps its one subview, a 20-point dot, at the middle of its bounds.
class CentringView : public ui::View {
public:
    explicit CentringView(const Rect& frame) : View(frame) {
        dot_->setBackgroundColor(kDot);
        addSubview(dot_);
    }
    void layoutSubviews() override { dot_->setCenter(bounds().center()); }

private:
    std::shared_ptr<ui::View> dot_ = View::create({0, 0, 20, 20});
};

class ResizeAnimationTest : public test::ToolkitTest {};

TEST_F(ResizeAnimationTest, BackgroundCornersBorderAndLaidOutSubviewFollowTheSizeOnShow) {
    ui::Screen& screen = ui::Screen::mainScreen();
    auto window = ToolkitEnvironment::makeScreenWindow();
    window->setBackgroundColor(kPage);
    auto card = std::make_shared<CentringView>(Rect{150.3, 300.6, 60, 40});
    card->setBackgroundColor(kCard);
    card->layer().setCornerRadius(12);
    card->layer().setBorderWidth(3);
    card->layer().setBorderColor(kRing);
    window->addSubview(card);
    card->layoutIfNeeded();
    ASSERT_TRUE(ToolkitEnvironment::settle());

    // Laid out inside the block, the dot moves to its new place with the card.
    ui::View::animateWithDuration(0.3, [&] {
        card->setBounds({0, 0, 200, 120});
        card->layoutIfNeeded();
    });
    double lastWidth = 60;
    int frames = 0;
    do {
        ToolkitEnvironment::advance(1.0 / 60);
        const auto partial = screen.snapshot();
        screen.displayAll();
        const auto full = screen.snapshot();
        ASSERT_EQ(test::differingPixels(*partial, *full), 0)
            << "frame " << frames << ": first at " << test::firstDifference(*partial, *full);
        ++frames;
        const Rect shown = card->presentationFrame();
        if (shown.width() == 200) break;
        SCOPED_TRACE("frame " + std::to_string(frames) + " at width " + std::to_string(shown.width()));
        EXPECT_GT(shown.width(), lastWidth);
        lastWidth = shown.width();
        EXPECT_NEAR(shown.midX(), card->center().x, 1e-9) << "it grows about its centre";
        const auto at = [&](Point p) { return test::colorAtPoint(*full, p); };
        const double mx = shown.midX(), my = shown.midY();
        // Inside the border on every side, the card; beyond it, the page.
        for (Point p : {Point{shown.minX() + 6, my}, Point{shown.maxX() - 6, my}, Point{mx, shown.minY() + 6},
                        Point{mx, shown.maxY() - 6}})
            EXPECT_TRUE(test::colorsNear(at(p), kCard)) << p.x << ", " << p.y;
        for (Point p : {Point{shown.minX() + 1.5, my}, Point{shown.maxX() - 1.5, my}})
            EXPECT_TRUE(test::colorsNear(at(p), kRing)) << p.x << ", " << p.y;
        for (Point p : {Point{shown.minX() - 1.5, my}, Point{shown.maxX() + 1.5, my},
                        // The rounded corners leave the page in the frame's corners.
                        Point{shown.minX() + 1, shown.minY() + 1}, Point{shown.maxX() - 1, shown.maxY() - 1}})
            EXPECT_TRUE(test::colorsNear(at(p), kPage)) << p.x << ", " << p.y;
        // The dot at the middle of the card as shown, 20 points wide.
        EXPECT_TRUE(test::colorsNear(at({mx, my}), kDot));
        for (Point p : {Point{mx - 12, my}, Point{mx + 12, my}}) EXPECT_TRUE(test::colorsNear(at(p), kCard));
    } while (frames < 60);
    EXPECT_GT(frames, 3) << "the growth shows over several frames";
    EXPECT_EQ(card->presentationFrame(), card->frame());
}

}  // namespace
