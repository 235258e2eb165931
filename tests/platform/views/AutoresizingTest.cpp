// Springs and struts: how a subview's frame follows its superview's size.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/AutoresizingMask.h"
#include "platform/views/View.h"
#include "support/ToolkitEnvironment.h"

namespace {

using M = ui::AutoresizingMask;
using ui::Rect;
using ui::Size;

// One row of the table below. oldSize and newSize are the superview's sizes before and after the
// change, while frame and expected belong to the subview. The name is streamed into each failure
// message to identify the row.
struct ResizeCase {
    std::string name;
    Rect frame;
    M mask;
    Size oldSize;
    Size newSize;
    Rect expected;
};

TEST(AutoresizedFrameTest, FlexiblePartsShareTheChangeInProportion) {
    // The superview grows by 100 across and by 50 down. The amounts differ so that a share taken
    // from the wrong axis gives a wrong number.
    const Size small{100, 100}, large{200, 150};
    // On each axis the change is split among the flexible parts by their old lengths. An x of 10
    // and width of 60 in 100 leave side margins of 10 and 30, so the left one gains 100 * 10 / 40
    // = 25 and x becomes 35. Height 40 and bottom margin 40 each gain 25 of the 50. Parts that are
    // all zero long split evenly instead of dividing by zero. In the last row 30 - 50 would give
    // -20, and the width stops at 0.
    const std::vector<ResizeCase> cases = {
        {"no mask keeps the frame", {10, 20, 30, 40}, M::None, small, large, {10, 20, 30, 40}},
        {"flexible width takes all the width", {10, 20, 30, 40}, M::FlexibleWidth, small, large, {10, 20, 130, 40}},
        {"flexible left margin keeps the right margin", {10, 20, 30, 40}, M::FlexibleLeftMargin, small, large,
         {110, 20, 30, 40}},
        {"flexible right margin keeps the left margin", {10, 20, 30, 40}, M::FlexibleRightMargin, small, large,
         {10, 20, 30, 40}},
        {"both side margins keep a centred view centred", {25, 0, 50, 10},
         M::FlexibleLeftMargin | M::FlexibleRightMargin, small, large, {75, 0, 50, 10}},
        {"side margins share by their lengths", {10, 0, 60, 10}, M::FlexibleLeftMargin | M::FlexibleRightMargin,
         small, large, {10 + 100.0 * 10 / 40, 0, 60, 10}},
        {"all three horizontal parts share", {25, 0, 50, 10},
         M::FlexibleLeftMargin | M::FlexibleWidth | M::FlexibleRightMargin, small, large, {50, 0, 100, 10}},
        {"flexible top margin keeps the distance to the bottom", {10, 80, 30, 10}, M::FlexibleTopMargin, small,
         large, {10, 130, 30, 10}},
        {"height and bottom margin share", {0, 20, 10, 40}, M::FlexibleHeight | M::FlexibleBottomMargin, small,
         large, {0, 20, 10, 65}},
        {"flexible parts of zero length share equally", {0, 0, 100, 100},
         M::FlexibleLeftMargin | M::FlexibleRightMargin | M::FlexibleTopMargin | M::FlexibleBottomMargin, small,
         large, {50, 25, 100, 100}},
        {"both axes at once", {10, 80, 80, 10}, M::FlexibleWidth | M::FlexibleTopMargin, small, large,
         {10, 130, 180, 10}},
        {"shrinking a flexible width", {10, 0, 80, 10}, M::FlexibleWidth, small, {60, 100}, {10, 0, 40, 10}},
        {"a width never goes below zero", {10, 0, 30, 10}, M::FlexibleWidth, small, {50, 100}, {10, 0, 0, 10}},
    };
    for (const auto& c : cases) {
        const Rect got = ui::autoresizedFrame(c.frame, c.mask, c.oldSize, c.newSize);
        // Edges are compared within a few units in the last place, because proportional shares
        // pass through a division.
        EXPECT_DOUBLE_EQ(got.minX(), c.expected.minX()) << c.name;
        EXPECT_DOUBLE_EQ(got.minY(), c.expected.minY()) << c.name;
        EXPECT_DOUBLE_EQ(got.width(), c.expected.width()) << c.name;
        EXPECT_DOUBLE_EQ(got.height(), c.expected.height()) << c.name;
    }
}

class AutoresizingViewTest : public test::ToolkitTest {};

TEST_F(AutoresizingViewTest, SubviewsFollowFrameAndBoundsChangesDownTheTree) {
    auto parent = ui::View::create({0, 0, 100, 100});
    // The bar touches the bottom, as 90 + 10 = 100, so keeping that contact is what the flexible
    // top margin must achieve.
    auto bar = ui::View::create({0, 90, 100, 10});
    bar->setAutoresizingMask(M::FlexibleWidth | M::FlexibleTopMargin);
    auto button = ui::View::create({80, 0, 20, 10});
    button->setAutoresizingMask(M::FlexibleLeftMargin);
    // No mask is set here, so this view also checks that the default mask leaves a frame alone.
    auto fixed = ui::View::create({5, 5, 10, 10});
    parent->addSubview(bar);
    bar->addSubview(button);
    parent->addSubview(fixed);

    // The parent gains 200 by 100, so the bar's width goes from 100 to 300 and its y from 90 to
    // 190. That widening is itself a size change for the button's superview, which moves the
    // button from 80 to 280.
    parent->setFrame({0, 0, 300, 200});
    EXPECT_EQ(bar->frame(), Rect(0, 190, 300, 10));
    EXPECT_EQ(button->frame(), Rect(280, 0, 20, 10));
    EXPECT_EQ(fixed->frame(), Rect(5, 5, 10, 10));

    // Setting the bounds has to resize subviews just as setting the frame does. The size falls
    // from 300 by 200 to 200 by 100, which takes 100 off the bar's width, its y and the button's
    // x.
    parent->setBounds({0, 0, 200, 100});
    EXPECT_EQ(bar->frame(), Rect(0, 90, 200, 10));
    EXPECT_EQ(button->frame(), Rect(180, 0, 20, 10));
}

TEST_F(AutoresizingViewTest, AViewThatDoesNotAutoresizeItsSubviewsKeepsThem) {
    auto parent = ui::View::create({0, 0, 100, 100});
    auto child = ui::View::create({0, 0, 100, 10});
    child->setAutoresizingMask(M::FlexibleWidth);
    parent->addSubview(child);
    // The switch sits on the parent, not on the child whose mask asks for a flexible width. It
    // must be off before the frame changes, or the child would grow to 300.
    parent->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 300, 100});
    EXPECT_EQ(child->frame(), Rect(0, 0, 100, 10));
}

}  // namespace
