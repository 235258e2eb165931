#include "platform/lists/RefreshControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/graphics/GraphicsContext.h"
#include "platform/lists/ScrollView.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/Timer.h"

namespace ui {

namespace {
constexpr double kInnerRadius = 6;
constexpr double kOuterRadius = 13;
constexpr double kSpokeWidth = 2.5;
// Beyond the spokes' ends: half the width, and a pixel of antialiasing.
constexpr double kSpinnerReach = kOuterRadius + kSpokeWidth / 2 + 1;
const Color kSpinnerColor{0.45, 0.45, 0.47, 1};

// The corners of a spoke pointing `spoke` twelfths of a turn clockwise from the top.
std::array<Point, 4> spokeCorners(Point centre, int spoke) {
    const double angle = 2 * std::numbers::pi * spoke / RefreshControl::kSpokes;
    const Point along{std::sin(angle), -std::cos(angle)};
    const Point across{-along.y * kSpokeWidth / 2, along.x * kSpokeWidth / 2};
    const Point inner{centre.x + along.x * kInnerRadius, centre.y + along.y * kInnerRadius};
    const Point outer{centre.x + along.x * kOuterRadius, centre.y + along.y * kOuterRadius};
    return {inner + across, outer + across, outer - across, inner - across};
}

// Each spoke is a filled quadrilateral of its own.
void fillSpoke(GraphicsContext& context, const std::array<Point, 4>& corners, double alpha) {
    context.setFillColor(kSpinnerColor.colorWithAlphaComponent(alpha));
    context.beginPath();
    context.moveToPoint(corners[0]);
    for (std::size_t i = 1; i < corners.size(); ++i) context.addLineToPoint(corners[i]);
    context.closePath();
    context.fillPath();
}

// A step's timer fires this long before the step is due, so the frame that
// reaches the step's time (the clock summing frames may fall a hair short)
// takes it.
constexpr double kStepLead = 1e-6;

// The steps turned `elapsed` seconds after refreshing began, counting a step
// reached when its timer fires.
long stepsAfter(double elapsed) {
    return static_cast<long>(std::floor((elapsed + 2 * kStepLead) / RefreshControl::kStepInterval));
}
}  // namespace

// The width starts at zero; the scroll view's layout sets the real one.
RefreshControl::RefreshControl() : Control(Rect{0, 0, 0, kHeight}) {}

RefreshControl::~RefreshControl() { stopTurning(); }

void RefreshControl::setRefreshing(bool refreshing) {
    if (refreshing == refreshing_) return;
    if (!showsPullProgress_) {
        refreshing_ = refreshing;
        setNeedsDisplay();
        return;
    }
    const Look before = look();
    refreshing_ = refreshing;
    if (refreshing_) startTurning();
    else stopTurning();
    lookChanged(before);
}

void RefreshControl::endRefreshing() {
    if (!refreshing_) return;
    // The flag must be cleared before the bounce, which clamps to a limit that includes the band
    // while refreshing.
    setRefreshing(false);
    if (auto* scrollView = dynamic_cast<ScrollView*>(superview())) scrollView->bounceIntoLimits();
}

void RefreshControl::setShowsPullProgress(bool shows) {
    if (shows == showsPullProgress_) return;
    showsPullProgress_ = shows;
    // Antialiased spokes at places the pull moves come out a step different
    // where a clip cuts them, so this spinner draws in tiles.
    setDrawsInTiles(shows);
    if (shows && refreshing_) startTurning();
    else stopTurning();
    setNeedsDisplay();
}

void RefreshControl::setPulledDistance(double distance) {
    if (distance == pulled_) return;
    const Look before = look();
    pulled_ = distance;
    if (showsPullProgress_) lookChanged(before);
}

RefreshControl::Look RefreshControl::look() const {
    if (!showsPullProgress_) return {};
    if (refreshing_) return {kSpokes, (kSpokes - 1 + step_) % kSpokes, kHeight / 2};
    const double shown = std::clamp(pulled_, 0.0, kHeight);
    const int spokes = std::clamp(static_cast<int>(std::floor(kSpokes * pulled_ / kPullDistance)), 0, kSpokes);
    if (spokes == 0) return {};
    return {spokes, spokes - 1, kHeight - shown / 2};
}

Rect RefreshControl::spinnerRect(const Look& look) const {
    if (look.spokes == 0) return {};
    return {bounds().center().x - kSpinnerReach, look.centreY - kSpinnerReach, 2 * kSpinnerReach, 2 * kSpinnerReach};
}

void RefreshControl::lookChanged(const Look& before) {
    const Look now = look();
    if (now == before) return;
    const Rect was = spinnerRect(before), is = spinnerRect(now);
    const Rect changed = was.isEmpty() ? is : is.isEmpty() ? was : was.united(is);
    // Across the whole band: an edge of damage inside the scroll view, which
    // may lie at a fractional place, would cut what it shows there (the
    // content's fractional top edge) and change a pixel of it by a step.
    // Not beyond the bounds, which clip the drawing.
    const Rect b = bounds();
    setNeedsDisplayInRect(Rect{b.minX(), changed.minY(), b.width(), changed.height()}.intersection(b));
}

void RefreshControl::startTurning() {
    stopTurning();
    turnStart_ = RunLoop::shared().now();
    scheduleStep(1);
}

void RefreshControl::scheduleStep(long step) {
    // One timer a step, due at the step's time from the start: a repeating
    // timer that falls behind (a long frame, a jump of the clock) fires once
    // and keeps its interval from then, off the steps' times.
    const double due = turnStart_ + step * kStepInterval - kStepLead;
    std::weak_ptr<Object> weakSelf = weak_from_this();
    turning_ = Timer::scheduledTimerWithTimeInterval(
        std::max(kStepLead, due - RunLoop::shared().now()), false, [weakSelf](Timer&) {
            auto self = std::static_pointer_cast<RefreshControl>(weakSelf.lock());
            if (self) self->turn();
        });
}

void RefreshControl::turn() {
    const Look before = look();
    const long steps = stepsAfter(RunLoop::shared().now() - turnStart_);
    step_ = static_cast<int>(steps % kSpokes);
    lookChanged(before);
    scheduleStep(steps + 1);
}

void RefreshControl::stopTurning() {
    if (turning_) turning_->invalidate();
    turning_.reset();
    step_ = 0;
}

void RefreshControl::drawRect(GraphicsContext& context, const Rect& dirtyRect) {
    if (showsPullProgress_) drawLook(context, dirtyRect, look());
    else if (refreshing_) drawStill(context);
}

void RefreshControl::drawStill(GraphicsContext& context) const {
    // Spokes around the centre, fading round the circle.
    const Point centre = bounds().center();
    for (int spoke = 0; spoke < kSpokes; ++spoke)
        fillSpoke(context, spokeCorners(centre, spoke), 1 - 0.75 * spoke / kSpokes);
}

void RefreshControl::drawLook(GraphicsContext& context, const Rect& dirtyRect, const Look& look) const {
    const Point centre{bounds().center().x, look.centreY};
    for (int spoke = 0; spoke < look.spokes; ++spoke) {
        const auto corners = spokeCorners(centre, spoke);
        // A tile draws only the spokes that can reach it.
        double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Point& p : corners) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        if (!Rect{minX - 1, minY - 1, maxX - minX + 2, maxY - minY + 2}.intersects(dirtyRect)) continue;
        // The spokes behind the head fade, the one just after it faintest.
        const int behind = (look.head - spoke + kSpokes) % kSpokes;
        fillSpoke(context, corners, 1 - 0.75 * behind / kSpokes);
    }
}

void RefreshControl::describe(nlohmann::ordered_json& into) const {
    Control::describe(into);
    into["refreshing"] = refreshing_;
    if (showsPullProgress_) into["spokes"] = look().spokes;
}

}  // namespace ui
