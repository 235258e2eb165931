/*
 * Turns reported frame and present times into the earliest start of the next frame, using a ring
 * of recent work times.
 */
#include "platform/hosts/FramePacer.h"

#include <algorithm>
#include <limits>

namespace ui {

FramePacer::FramePacer(double refreshInterval, bool presentWaitsForRefresh)
    : refreshInterval_(refreshInterval), presentWaitsForRefresh_(presentWaitsForRefresh) {}

double FramePacer::lead() const {
    const double slowest = *std::max_element(recentWork_.begin(), recentWork_.end());
    // With a 0.016 s interval, 0.004 s slowest work and vsync, the lead is 0.006 s, so the next
    // start falls 0.010 s after the last present.
    return std::min(slowest + (presentWaitsForRefresh_ ? kRefreshMargin : 0), refreshInterval_ / 2);
}

double FramePacer::nextFrameStart(bool forInput) const {
    // Lower than any clock time, so it stands for "at once" and loses to either bound below.
    double next = std::numeric_limits<double>::lowest();
    if (lastPresent_) next = *lastPresent_ + refreshInterval_ - lead();
    if (!forInput && lastStart_) next = std::max(next, *lastStart_ + refreshInterval_);
    return next;
}

void FramePacer::frameRan(double start) { lastStart_ = start; }

void FramePacer::framePresented(double start, double presentCalled, double presentReturned) {
    recentWork_[nextWork_] = (presentWaitsForRefresh_ ? presentCalled : presentReturned) - start;
    nextWork_ = (nextWork_ + 1) % kRecentFrames;
    lastPresent_ = presentReturned;
}

}  // namespace ui
