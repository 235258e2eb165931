#pragma once

#include <string>
#include <vector>

namespace ui {

// The window's frame count and the time from each finger move to the present
// that shows it (--frame-stats). Every move given to the touch counts, from
// its arrival to the return of the first present after it; moves followed by
// a frame that repainted nothing changed nothing on screen and do not count.
// Times come in seconds on one steady clock and are kept in milliseconds.
class FrameStats {
public:
    void moveArrived(double time);
    // A frame ran and repainted nothing.
    void frameShowedNothing();
    // A present returned at `time`.
    void presented(double time);

    long framesPresented() const { return frames_; }
    // Milliseconds, one a counted move, in the order of the moves.
    const std::vector<double>& moveToPresent() const { return moveToPresent_; }
    // "frames presented: 12; finger move to present: median 4.20 ms, slowest
    // 9.80 ms over 30 moves" (the part after the count only when a move counted).
    std::string summary() const;

private:
    long frames_ = 0;
    std::vector<double> pendingMoves_;
    std::vector<double> moveToPresent_;
};

}  // namespace ui
