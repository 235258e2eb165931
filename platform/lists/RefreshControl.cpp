/*
 * Keeps the refreshing flag and draws a spinner while it is set. The scroll view reads the same
 * flag to work out its top limit, so changing it also moves the place where the content rests.
 * setRefreshing changes only the flag and the drawing; endRefreshing moves the content as well.
 */
#include "platform/lists/RefreshControl.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/graphics/GraphicsContext.h"
#include "platform/lists/ScrollView.h"

namespace ui {

namespace {
constexpr int kSpokes = 12;
constexpr double kInnerRadius = 6;
constexpr double kOuterRadius = 13;
constexpr double kSpokeWidth = 2.5;
const Color kSpinnerColor{0.45, 0.45, 0.47, 1};
}  // namespace

// The width starts at zero; the scroll view's layout sets the real one.
RefreshControl::RefreshControl() : Control(Rect{0, 0, 0, kHeight}) {}

void RefreshControl::setRefreshing(bool refreshing) {
    if (refreshing == refreshing_) return;
    refreshing_ = refreshing;
    setNeedsDisplay();
}

void RefreshControl::endRefreshing() {
    if (!refreshing_) return;
    // The flag must be cleared before the bounce, which clamps to a limit that includes the band
    // while refreshing.
    setRefreshing(false);
    if (auto* scrollView = dynamic_cast<ScrollView*>(superview())) scrollView->bounceIntoLimits();
}

void RefreshControl::drawRect(GraphicsContext& context, const Rect&) {
    if (!refreshing_) return;
    // A still spinner: spokes around the centre, fading round the circle.
    // Each spoke is a filled quadrilateral, so a partial repaint matches.
    const Point centre = bounds().center();
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        const double angle = 2 * std::numbers::pi * spoke / kSpokes;
        // Spoke 0 points up and the rest follow clockwise: spoke 3 has an angle of 90 degrees and
        // the direction (1, 0), to the right.
        const Point along{std::sin(angle), -std::cos(angle)};
        // The direction turned by a right angle, half a spoke width long, so that adding and
        // subtracting it gives the full width.
        const Point across{-along.y * kSpokeWidth / 2, along.x * kSpokeWidth / 2};
        const Point inner{centre.x + along.x * kInnerRadius, centre.y + along.y * kInnerRadius};
        const Point outer{centre.x + along.x * kOuterRadius, centre.y + along.y * kOuterRadius};
        // Fades from 1 at spoke 0 to 0.3125 at spoke 11.
        context.setFillColor(kSpinnerColor.colorWithAlphaComponent(1 - 0.75 * spoke / kSpokes));
        context.beginPath();
        context.moveToPoint(inner + across);
        context.addLineToPoint(outer + across);
        context.addLineToPoint(outer - across);
        context.addLineToPoint(inner - across);
        context.closePath();
        context.fillPath();
    }
}

void RefreshControl::describe(nlohmann::ordered_json& into) const {
    Control::describe(into);
    into["refreshing"] = refreshing_;
}

}  // namespace ui
