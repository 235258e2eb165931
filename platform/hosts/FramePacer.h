#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace ui {

// When the window's next frame may start, paced by the display's refresh.
// A frame is timed so that its present comes one refresh interval after the
// last present: it starts that interval after the last present returned,
// less the lead, what the slowest of the recent frames took from its start
// to its present. A frame needed later than that runs at once. Where the
// present waits for the display's refresh (vsync), the lead counts up to the
// present call and keeps a margin, so the present is not issued after the
// refresh it is meant for; otherwise it counts the present too. A frame that
// runs for anything but input (an animation) also waits one interval after
// the last frame's start, so a frame that paints nothing cannot repeat at
// once. Times are seconds on one steady clock.
class FramePacer {
public:
    // Frames remembered for the lead.
    static constexpr std::size_t kRecentFrames = 8;
    // Kept before the refresh when the present waits for it.
    static constexpr double kRefreshMargin = 0.002;

    FramePacer(double refreshInterval, bool presentWaitsForRefresh);

    double refreshInterval() const { return refreshInterval_; }
    // The lead, at most half an interval.
    double lead() const;
    // The earliest start of the next frame; `forInput` when input arrived
    // since the last frame. Before the first present, any time.
    double nextFrameStart(bool forInput) const;

    // Every frame: it started at `start`.
    void frameRan(double start);
    // A frame that started at `start` presented: the present was called at
    // `presentCalled` and returned at `presentReturned`.
    void framePresented(double start, double presentCalled, double presentReturned);

private:
    double refreshInterval_;
    bool presentWaitsForRefresh_;
    std::optional<double> lastPresent_, lastStart_;
    std::array<double, kRecentFrames> recentWork_{};
    std::size_t nextWork_ = 0;
};

}  // namespace ui
