#pragma once

#include <string>

namespace ui {

// Runs the application in a desktop window the size of the screen in points:
// the mouse is the finger, the keyboard types (Escape leaves a popover, or
// an alert by its cancel action), the window shows the screen's backing
// store, and the run loop runs on real time until the window is closed.
class WindowBackend {
public:
    // Returns the exit status; when no display can be opened, returns 1 and
    // sets `error`.
    static int run(std::string& error);
};

}  // namespace ui
