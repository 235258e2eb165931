/*
 * Checks by sampled colours how corner radius, clipping and border shape what is painted for a
 * view and its subview. A test builds a parent view and hands it to paint(), which sets it in a
 * white container and returns an image, then samples points in container coordinates. The Path
 * parameter runs the same expectations through renderInContext and through a screen window, so
 * both ways must meet them. Container, parent, child and border differ in colour, so a sample
 * tells which of them ended on top.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::colorsNear;
using ui::Color;
using ui::Point;
using ui::Rect;
using ui::View;

const Color kUnder = Color::whiteColor();
const Color kParent(0.1, 0.2, 0.9, 1);
const Color kChild(0.1, 0.8, 0.2, 1);
const Color kBorder(0.9, 0.1, 0.1, 1);

enum class Path { RenderInContext, Screen };

// Paints a 120 x 120 white container holding `parent` at (10, 10), through
// one of the two ways the toolkit paints a tree.
std::shared_ptr<const ui::Image> paint(const std::shared_ptr<View>& parent, Path path) {
    auto container = View::create({0, 0, 120, 120});
    container->setBackgroundColor(kUnder);
    container->addSubview(parent);
    if (path == Path::RenderInContext) {
        ui::GraphicsBeginImageContextWithOptions(container->bounds().size, true, 2);
        container->layer().renderInContext(*ui::GraphicsGetCurrentContext());
        // The image has to be taken while the context is still current, so this comes before the
        // call that ends what Begin opened.
        auto image = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        return image;
    }
    auto window = test::ToolkitEnvironment::makeScreenWindow();
    // The container sits at the window's origin, so a sample point means the same place in the
    // snapshot as in the image from the other path.
    window->addSubview(container);
    ui::Screen::mainScreen().displayAll();
    return ui::Screen::mainScreen().snapshot();
}

// By default the child fills the parent's square bounds and hides its background, so a corner
// sample depends on clipping alone: kChild if unmasked, kUnder if masked.
std::shared_ptr<View> roundedParent(bool masks, const Rect& childFrame = {0, 0, 100, 100}) {
    auto parent = View::create({10, 10, 100, 100});
    parent->setBackgroundColor(kParent);
    parent->layer().setCornerRadius(30);
    parent->setClipsToBounds(masks);
    auto child = View::create(childFrame);
    child->setBackgroundColor(kChild);
    parent->addSubview(child);
    return parent;
}

class LayerPaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<Path> {};

TEST_P(LayerPaintTest, MaskedRoundedCornerShowsWhatLiesUnder) {
    auto image = paint(roundedParent(true), GetParam());
    // The top left arc has its centre at (40, 40) and radius 30; (11, 11) lies about 41 away, so
    // it is outside the rounded shape though inside the frame.
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {11, 11}), kUnder));   // corner, outside the arc
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {108.5, 108.5}), kUnder));
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {60, 60}), kChild));   // centre
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {60, 10.5}), kChild));  // top edge, between the arcs
}

TEST_P(LayerPaintTest, UnmaskedCornerShowsTheSubview) {
    auto image = paint(roundedParent(false), GetParam());
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {11, 11}), kChild));
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {108.5, 108.5}), kChild));
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {60, 60}), kChild));
}

TEST_P(LayerPaintTest, MaskingHidesWhatASubviewPaintsBeyondTheBounds) {
    // In container coordinates the child spans 2 to 118 and the parent 10 to 110, so x = 5 is on
    // the child but outside the parent.
    const Rect overflowing{-8, -8, 116, 116};
    auto masked = paint(roundedParent(true, overflowing), GetParam());
    auto unmasked = paint(roundedParent(false, overflowing), GetParam());
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*masked, {5, 60}), kUnder));
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*unmasked, {5, 60}), kChild));
}

TEST_P(LayerPaintTest, BorderIsDrawnInsideTheEdgeAboveSubviews) {
    for (double radius : {0.0, 20.0}) {
        SCOPED_TRACE(testing::Message() << "corner radius " << radius);
        auto parent = roundedParent(false, {-10, -10, 120, 120});  // covers every edge
        // Replaces the radius of 30 that roundedParent set, so that square and rounded borders
        // both get tested.
        parent->layer().setCornerRadius(radius);
        parent->layer().setBorderWidth(4);
        parent->layer().setBorderColor(kBorder);
        auto image = paint(parent, GetParam());
        // Just inside each edge, halfway along it.
        for (Point p : {Point{10.5, 60}, Point{109.5, 60}, Point{60, 10.5}, Point{60, 109.5}, Point{13.5, 60}})
            EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, p), kBorder)) << "at " << p.x << "," << p.y;
        // Past the border's width the subview shows; outside, the overflow.
        EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {15, 60}), kChild));
        EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {60, 60}), kChild));
        // The border grows inwards from x = 10 to 14, so x = 9 is beyond it and shows the
        // unclipped child, which starts at 0.
        EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {9, 60}), kChild));
    }
}

TEST_P(LayerPaintTest, BackgroundIsRoundedEvenWithoutMasking) {
    // There is no subview here, so the samples see the background itself, and clipping is left
    // unset.
    auto parent = View::create({10, 10, 100, 100});
    parent->setBackgroundColor(kParent);
    parent->layer().setCornerRadius(30);
    auto image = paint(parent, GetParam());
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {11, 11}), kUnder));
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {60, 60}), kParent));
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*image, {10.5, 60}), kParent));
}

INSTANTIATE_TEST_SUITE_P(Paths, LayerPaintTest, ::testing::Values(Path::RenderInContext, Path::Screen),
                         [](const auto& info) {
                             return std::string(info.param == Path::Screen ? "Screen" : "RenderInContext");
                         });

}  // namespace
