#pragma once

#include <memory>

#include "platform/core/Geometry.h"

namespace ui {

class Window;

// The desktop pointer as the finger. A press of the main button touches down
// on the window under the pointer, which keeps the whole sequence (moves
// outside it included); motion while pressed moves the touch; the release
// lifts it. Losing the window's focus, or the pointer leaving the window,
// while pressed cancels the touch. Points are in screen space (points).
class PointerInput {
public:
    void press(Point point, double timestamp);
    void move(Point point, double timestamp);
    void release(Point point, double timestamp);
    // Focus lost or pointer gone: the sequence in progress ends cancelled.
    void cancel(double timestamp);

    bool isPressed() const { return static_cast<bool>(window_); }

private:
    std::shared_ptr<Window> window_;
    Point last_;
};

}  // namespace ui
