#pragma once

#include <string>

namespace ui {

// Runs the application in a desktop window of the screen's backing store,
// pixel for pixel (points times the scale, the scale lowered where that does
// not fit the display): the mouse is the finger, the keyboard types (Escape leaves a popover, or
// an alert by its cancel action), the window shows the screen's backing
// store, and the run loop runs on real time until the window is closed.
class WindowBackend {
public:
    // Returned, with `error` set, when there is no display to open a window on.
    static constexpr int kExitNoDisplay = 2;

    struct Options {
        // On the way out, print the number of frames presented and the median
        // and slowest time from a finger move to its present (--frame-stats).
        bool frameStats = false;
    };

    // Runs until the window is closed and returns the exit status (0); sets
    // `error` when the window cannot be opened.
    static int run(const Options& options, std::string& error);
};

}  // namespace ui
