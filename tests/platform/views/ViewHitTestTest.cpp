/*
 * Checks which view a touch goes to, how points convert between view spaces, and how a touch
 * sequence is delivered. The fixtures build a small view tree in a 375 by 667 window, and the
 * tests ask for a hit, a converted point or the receiver of a sent touch. One rule runs through
 * the arithmetic: a point goes from parent to child space by subtracting the child's frame origin
 * and adding its bounds origin. The delivery tests use views that write down what they receive, so
 * a sequence can be compared as a whole.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/Screen.h"
#include "platform/views/Touch.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::View;

class HitTestTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ui::Window::create({0, 0, 375, 667});
    }

    // The frame is in the parent's space. A later call puts its view above the earlier siblings,
    // so the order of the calls is part of each test's setup.
    std::shared_ptr<View> add(View& parent, const Rect& frame) {
        auto view = View::create(frame);
        parent.addSubview(view);
        return view;
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(HitTestTest, TopmostSubviewIsAskedFirst) {
    auto lower = add(*window, {50, 50, 100, 100});
    auto upper = add(*window, {100, 100, 100, 100});
    auto nested = add(*upper, {0, 0, 20, 20});  // window 100..120

    // (125, 125) lies in both siblings, lower at 50..150 and upper at 100..200, and the one added
    // last wins. A view with no hit child answers with itself, down to the window at (300, 300).
    EXPECT_EQ(window->hitTest({125, 125}, nullptr), upper);
    EXPECT_EQ(window->hitTest({110, 110}, nullptr), nested);
    EXPECT_EQ(window->hitTest({60, 60}, nullptr), lower);
    EXPECT_EQ(window->hitTest({300, 300}, nullptr), window);

    window->bringSubviewToFront(lower);
    EXPECT_EQ(window->hitTest({125, 125}, nullptr), lower);
    // Sibling order is settled before depth: nested still lies under (110, 110), but lower now
    // covers its parent there and is asked first.
    EXPECT_EQ(window->hitTest({110, 110}, nullptr), lower);
    // 175 is past lower's end at 150, so raising lower changes nothing here.
    EXPECT_EQ(window->hitTest({175, 175}, nullptr), upper);
}

// `name` becomes part of the test's name, so it must be made of letters and digits. `change` is
// applied to the upper view after the tree is built.
struct SkipCase {
    std::string name;
    std::function<void(View&)> change;
    bool skipped;
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class HitTestSkipTest : public HitTestTest, public ::testing::WithParamInterface<SkipCase> {};

// The upper view (with a child) covers the lower one; when the upper view is
// skipped, neither it nor its child is hit and the touch falls through.
TEST_P(HitTestSkipTest, SkippedViewsLetTheTouchThrough) {
    auto lower = add(*window, {50, 50, 200, 200});
    auto upper = add(*window, {50, 50, 200, 200});
    auto child = add(*upper, {0, 0, 100, 100});
    GetParam().change(*upper);

    // The two points tell the child from its parent. The child covers window 50..150, so (60, 60)
    // is over it, while (200, 200) is over upper alone, which reaches 250.
    if (GetParam().skipped) {
        EXPECT_EQ(window->hitTest({60, 60}, nullptr), lower);
        EXPECT_EQ(window->hitTest({200, 200}, nullptr), lower);
    } else {
        EXPECT_EQ(window->hitTest({60, 60}, nullptr), child);
        EXPECT_EQ(window->hitTest({200, 200}, nullptr), upper);
    }
}

// The alpha limit itself still takes touches: 0.01 is hit and 0.009 is not. The last argument
// names each case by its `name` instead of a running number.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestSkipTest,
    ::testing::Values(SkipCase{"Visible", [](View&) {}, false},
                      SkipCase{"Hidden", [](View& v) { v.setHidden(true); }, true},
                      SkipCase{"AlphaZero", [](View& v) { v.setAlpha(0); }, true},
                      SkipCase{"AlphaJustBelowLimit", [](View& v) { v.setAlpha(0.009); }, true},
                      SkipCase{"AlphaAtLimit", [](View& v) { v.setAlpha(0.01); }, false},
                      SkipCase{"NoInteraction", [](View& v) { v.setUserInteractionEnabled(false); }, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(HitTestTest, PointsOutsideAParentDoNotReachItsChildren) {
    auto parent = add(*window, {50, 50, 100, 100});
    // Sticks out of the parent on the right and bottom (window 130..180).
    auto child = add(*parent, {80, 80, 50, 50});

    // The parent covers window 50..150 and the child starts at 130, so 140 is inside both.
    EXPECT_EQ(window->hitTest({140, 140}, nullptr), child);
    // (170, 170) is inside the child's frame but past the parent's end at 150. The parent is ruled
    // out first, so the child is not asked.
    EXPECT_EQ(window->hitTest({170, 170}, nullptr), window);
    // One coordinate outside is enough: x is within the parent, y is not.
    EXPECT_EQ(window->hitTest({140, 170}, nullptr), window);
    // The right and bottom edges are outside (half-open bounds).
    EXPECT_EQ(window->hitTest({150, 100}, nullptr), window);
    // Half a point further left is inside again. The child starts at y 130, so the parent itself
    // is hit.
    EXPECT_EQ(window->hitTest({149.5, 100}, nullptr), parent);
}

TEST_F(HitTestTest, ScrolledParentOffsetsItsChildren) {
    auto scroller = add(*window, {0, 100, 375, 200});
    // The frame stays where it is in the window, while the children move by the bounds origin. The
    // row's y becomes 350 - 300 + 100 = 150.
    scroller->setBounds({0, 300, 375, 200});  // scrolled down by 300
    auto row = add(*scroller, {0, 350, 100, 50});  // shows at window y 150..200

    EXPECT_EQ(window->hitTest({50, 160}, nullptr), row);
    // Window y 210 is 210 - 100 + 300 = 410 in the scroller's space, just past the row's end at
    // 400.
    EXPECT_EQ(window->hitTest({50, 210}, nullptr), scroller);
    // Without the scroll offset the row would lie at window y 450..500. The point is below the
    // scroller's frame, which ends at 300, so the window answers.
    EXPECT_EQ(window->hitTest({50, 460}, nullptr), window);
    EXPECT_EQ(row->convertPointToView({0, 0}, nullptr), (Point{0, 150}));
    EXPECT_EQ(row->convertPointFromView({10, 160}, nullptr), (Point{10, 10}));
    // The scroller's own space starts at its bounds origin.
    EXPECT_EQ(scroller->convertPointFromView({0, 100}, nullptr), (Point{0, 300}));
    // A view's own hit test takes the point in that view's space, so 360 needs no shift to fall in
    // the row's 350..400.
    EXPECT_EQ(scroller->hitTest({20, 360}, nullptr), row);
    EXPECT_EQ(scroller->hitTest({20, 10}, nullptr), nullptr);  // above its bounds
}

// The two subtrees meet only at the window, so each conversion has to climb one side and descend
// the other, and the scrolled right side shows whether the bounds origin is counted.
TEST_F(HitTestTest, ConvertsPointsBetweenSiblingSubtrees) {
    auto left = add(*window, {10, 20, 150, 300});
    auto leftChild = add(*left, {5, 7, 50, 50});        // window origin (15, 27)
    auto right = add(*window, {200, 40, 150, 300});
    // Moves the content of `right` by (-30, -60): the next child's window origin is (200 + 40 -
    // 30, 40 + 70 - 60) = (210, 50).
    right->setBounds({30, 60, 150, 300});               // scrolled
    auto rightChild = add(*right, {40, 70, 50, 50});    // window origin (210, 50)
    auto deep = add(*rightChild, {3, 4, 10, 10});       // window origin (213, 54)

    struct Case {
        Point inLeftChild;
        Point inDeep;
    };
    // Each pair differs by the distance between the two origins, (15, 27) - (213, 54) = (-198,
    // -27). For instance (200, 30) is window (215, 57) and so (2, 3) in `deep`. The fractions are
    // exact in binary, so equality can be tested without a tolerance.
    for (const Case& c : {Case{{0, 0}, {-198, -27}}, Case{{1.5, 2.25}, {-196.5, -24.75}}, Case{{200, 30}, {2, 3}}}) {
        SCOPED_TRACE(testing::Message() << "point " << c.inLeftChild.x << "," << c.inLeftChild.y);
        // Both methods are run in both directions; converting to a view and from a view must undo
        // each other.
        EXPECT_EQ(leftChild->convertPointToView(c.inLeftChild, deep.get()), c.inDeep);
        EXPECT_EQ(deep->convertPointFromView(c.inLeftChild, leftChild.get()), c.inDeep);
        EXPECT_EQ(deep->convertPointToView(c.inDeep, leftChild.get()), c.inLeftChild);
        EXPECT_EQ(leftChild->convertPointFromView(c.inDeep, deep.get()), c.inLeftChild);
    }
    // To an ancestor, and the rectangle form keeps the size.
    EXPECT_EQ(deep->convertPointToView({1, 1}, right.get()), (Point{44, 75}));
    // The origin goes through the window, (214, 55), to (199, 28); nothing here scales, so 8 by 9
    // stays.
    EXPECT_EQ(deep->convertRectToView({1, 1, 8, 9}, leftChild.get()), (Rect{199, 28, 8, 9}));
    EXPECT_EQ(leftChild->convertRectFromView({213, 54, 10, 10}, nullptr), (Rect{198, 27, 10, 10}));
}

TEST_F(HitTestTest, TheTopmostWindowUnderAScreenPointTakesTheTouch) {
    auto below = test::ToolkitEnvironment::makeScreenWindow();
    auto above = test::ToolkitEnvironment::makeWindow({0, 400, 375, 267});  // like a keyboard
    auto key = View::create({300, 10, 50, 50});                              // screen 300..350 x 410..460
    above->addSubview(key);

    ui::Screen& screen = ui::Screen::mainScreen();
    // The upper window starts at y 400, so 500 is over both windows and 399 is over the lower one
    // alone.
    EXPECT_EQ(screen.windowForTouchAt({10, 500}), above);
    EXPECT_EQ(screen.windowForTouchAt({10, 399}), below);
    EXPECT_EQ(screen.windowForTouchAt({10, 100}), below);
    // Window space starts at the window's own origin.
    EXPECT_EQ(above->hitTest({310, 20}, nullptr), key);
    EXPECT_EQ(key->convertPointFromView({310, 20}, nullptr), (Point{10, 10}));

    above->setHidden(true);
    EXPECT_EQ(screen.windowForTouchAt({10, 500}), below);
    // Shown again first, so the next check depends on the interaction flag alone.
    above->setHidden(false);
    above->setUserInteractionEnabled(false);
    // The point is over `key`, which still takes touches itself; a window that takes none is
    // passed over with all its content.
    EXPECT_EQ(screen.windowForTouchAt({320, 430}), below);
}

// Records what it receives, and where, in its own coordinates.
class RecordingView : public View {
public:
    using View::View;
    // `location` is in the receiver's own space and `windowLocation` in the window's. `touchView`
    // is a plain pointer kept for comparing addresses; it does not keep the view alive.
    struct Received {
        std::string phase;
        Point location;
        Point windowLocation;
        View* touchView;
    };
    std::vector<Received> received;

    // The four overrides differ in the phase name alone and do not call the base class, so a touch
    // ends here and is not handled further.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event*) override { record("began", touches); }
    void touchesMoved(const ui::TouchSet& touches, const ui::Event*) override { record("moved", touches); }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event*) override { record("ended", touches); }
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event*) override { record("cancelled", touches); }

    std::vector<std::string> phases() const {
        std::vector<std::string> names;
        for (const auto& r : received) names.push_back(r.phase);
        return names;
    }

private:
    // The locations are read during delivery, since they belong to the touch's present state. One
    // touch is taken from the set, as these tests send one at a time.
    void record(const std::string& phase, const ui::TouchSet& touches) {
        auto touch = touches.anyObject();
        ASSERT_TRUE(touch);
        received.push_back({phase, touch->locationInView(this), touch->locationInView(nullptr), touch->view().get()});
    }
};

class TouchCaptureTest : public HitTestTest {
protected:
    void SetUp() override {
        HitTestTest::SetUp();
        // Built directly rather than with View::create(), which makes a plain View. The two views
        // share no point: x runs over 20..120 and 200..300.
        first = std::make_shared<RecordingView>(Rect{20, 30, 100, 100});
        second = std::make_shared<RecordingView>(Rect{200, 30, 100, 100});
        window->addSubview(first);
        window->addSubview(second);
    }
    std::shared_ptr<RecordingView> first;
    std::shared_ptr<RecordingView> second;
};

TEST_F(TouchCaptureTest, TheViewHitAtTouchDownGetsTheWholeSequence) {
    ASSERT_TRUE(window->sendTouch(ui::TouchPhase::Began, {50, 50}, 1));
    EXPECT_TRUE(window->isTracking());
    ASSERT_TRUE(window->sendTouch(ui::TouchPhase::Moved, {160, 60}, 2));   // between the two
    ASSERT_TRUE(window->sendTouch(ui::TouchPhase::Moved, {250, 80}, 3));   // over the second
    ASSERT_TRUE(window->sendTouch(ui::TouchPhase::Ended, {260, 400}, 4));  // outside both
    EXPECT_FALSE(window->isTracking());

    EXPECT_EQ(first->phases(), (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_TRUE(second->received.empty());
    ASSERT_EQ(first->received.size(), 4u);
    // The window points less the first view's origin (20, 30). They go on being measured from the
    // target when the finger has left it: (260, 400) gives (240, 370), far outside its 100 by 100
    // bounds.
    const std::vector<Point> local{{30, 20}, {140, 30}, {230, 50}, {240, 370}};
    const std::vector<Point> inWindow{{50, 50}, {160, 60}, {250, 80}, {260, 400}};
    for (std::size_t i = 0; i < local.size(); ++i) {
        EXPECT_EQ(first->received[i].location, local[i]) << "event " << i;
        EXPECT_EQ(first->received[i].windowLocation, inWindow[i]) << "event " << i;
        EXPECT_EQ(first->received[i].touchView, first.get()) << "event " << i;
    }

    // The next sequence starts afresh at the view under the new touch-down.
    window->sendTouch(ui::TouchPhase::Began, {210, 40}, 5);
    // Lifted over the first view, yet the second gets the end, because the touch went down on it.
    window->sendTouch(ui::TouchPhase::Ended, {30, 40}, 6);
    EXPECT_EQ(second->phases(), (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(first->received.size(), 4u);
}

TEST_F(TouchCaptureTest, LocationsFollowTheTargetsBoundsOrigin) {
    first->setBounds({-10, 40, 100, 100});
    window->sendTouch(ui::TouchPhase::Began, {50, 50}, 1);
    window->sendTouch(ui::TouchPhase::Ended, {55, 70}, 2);
    ASSERT_EQ(first->received.size(), 2u);
    // (50, 50) less the frame origin (20, 30) plus the bounds origin (-10, 40) is (20, 60).
    EXPECT_EQ(first->received[0].location, (Point{20, 60}));
    EXPECT_EQ(first->received[1].location, (Point{25, 80}));
}

TEST_F(TouchCaptureTest, AViewTakingNoTouchesPassesThemToTheViewBelow) {
    auto label = std::make_shared<RecordingView>(Rect{10, 10, 50, 50});
    // The label covers window (30, 40) to (80, 90), so the touch at (40, 45) would be its own if
    // it took any.
    label->setUserInteractionEnabled(false);
    first->addSubview(label);
    window->sendTouch(ui::TouchPhase::Began, {40, 45}, 1);
    window->sendTouch(ui::TouchPhase::Ended, {40, 45}, 2);
    EXPECT_TRUE(label->received.empty());
    EXPECT_EQ(first->phases(), (std::vector<std::string>{"began", "ended"}));
}

TEST_F(TouchCaptureTest, ATouchDownWhileTrackingCancelsTheOldSequence) {
    window->sendTouch(ui::TouchPhase::Began, {50, 50}, 1);
    // No end was sent for the first touch. Its view has to hear of a cancel, or it would go on
    // waiting for the rest of the sequence.
    window->sendTouch(ui::TouchPhase::Began, {250, 50}, 2);
    window->sendTouch(ui::TouchPhase::Ended, {250, 50}, 3);
    EXPECT_EQ(first->phases(), (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(second->phases(), (std::vector<std::string>{"began", "ended"}));
}

TEST_F(TouchCaptureTest, ATouchDownOutsideTheWindowIsNotDelivered) {
    // x 500 is past the window's width of 375, so no view is hit and no tracking starts.
    EXPECT_FALSE(window->sendTouch(ui::TouchPhase::Began, {500, 50}, 1));
    EXPECT_FALSE(window->isTracking());
    // Without a touch-down there is nothing to move or end.
    EXPECT_FALSE(window->sendTouch(ui::TouchPhase::Moved, {50, 50}, 2));
    EXPECT_FALSE(window->sendTouch(ui::TouchPhase::Ended, {50, 50}, 3));
    EXPECT_TRUE(first->received.empty());
}

}  // namespace
