#pragma once

#include <memory>

#include "platform/views/Control.h"

namespace ui {

class Timer;

// Pull to refresh. Given to a scroll view (ScrollView::setRefreshControl) it
// sits in a band kHeight points high just above the top of the content.
// Dragging the content down until its top is at least kPullDistance points
// below its resting place and letting go starts refreshing: value-changed
// (4096) is sent once, the content comes to rest below the band and a
// spinner shows in it until endRefreshing(). Pulls while refreshing send
// nothing.
//
// By default the spinner shows, still, only while refreshing. With
// setShowsPullProgress(true) it also follows the pull: its kSpokes spokes
// appear one by one, clockwise from the top, as the content comes down, all
// of them at kPullDistance, centred in the part of the band on show; while
// refreshing the bright spoke steps round once a second on the run loop's
// clock; the spinner goes when the finger lifts short of the pull, and when
// refreshing ends.
class RefreshControl : public Control {
public:
    static constexpr double kHeight = 60;
    static constexpr double kPullDistance = 80;
    static constexpr int kSpokes = 12;
    // How long the turning spinner shows each of its kSpokes steps, in seconds.
    static constexpr double kStepInterval = 1.0 / kSpokes;

    RefreshControl();
    ~RefreshControl() override;
    static std::shared_ptr<RefreshControl> create() { return std::make_shared<RefreshControl>(); }

    bool isRefreshing() const { return refreshing_; }
    // Hides the spinner; the content moves back to its resting place, animated.
    void endRefreshing();
    // Toolkit use: the scroll view starts refreshing when a pull is let go.
    void setRefreshing(bool refreshing);

    // Whether the spinner also shows the pull and turns while refreshing. Off by default.
    bool showsPullProgress() const { return showsPullProgress_; }
    void setShowsPullProgress(bool shows);
    // Toolkit use: how far the band's bottom edge lies below the top of the
    // scroll view's inset area (how much of the band the pull shows; at rest
    // 0, or kHeight while refreshing), in points.
    void setPulledDistance(double distance);
    double pulledDistance() const { return pulled_; }

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    void describe(nlohmann::ordered_json& into) const override;

private:
    // What the spinner that follows the pull shows.
    struct Look {
        int spokes = 0;      // drawn, clockwise from the top
        int head = 0;        // the brightest one; those before it fade
        double centreY = 0;  // own space
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look() const;
    // Where the spinner of `look` can paint, in own space.
    Rect spinnerRect(const Look& look) const;
    // Damages what the spinner painted and what it paints now, if they differ.
    void lookChanged(const Look& before);
    void drawStill(GraphicsContext& context) const;
    void drawLook(GraphicsContext& context, const Rect& dirtyRect, const Look& look) const;
    void startTurning();
    void stopTurning();
    // Schedules the timer that shows step `step` (counted from the start of refreshing).
    void scheduleStep(long step);
    void turn();

    bool refreshing_ = false;
    bool showsPullProgress_ = false;
    double pulled_ = 0;
    int step_ = 0;  // steps turned since refreshing began, modulo kSpokes
    double turnStart_ = 0;
    std::shared_ptr<Timer> turning_;
};

}  // namespace ui
