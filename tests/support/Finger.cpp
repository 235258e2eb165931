/*
 * Turns gestures into single touch events sent straight to a window, each stamped with the virtual
 * clock's current time. Nothing here advances that clock, so a whole drag can carry one time.
 */
#include "support/Finger.h"

#include <algorithm>
#include <cmath>

#include "platform/views/Touch.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace test {

namespace {
constexpr double kStep = 5;
}

void Finger::down(ui::Point point) {
    window_->sendTouch(ui::TouchPhase::Began, point, ToolkitEnvironment::clock().now());
}

void Finger::move(ui::Point point) {
    window_->sendTouch(ui::TouchPhase::Moved, point, ToolkitEnvironment::clock().now());
}

void Finger::up(ui::Point point) {
    window_->sendTouch(ui::TouchPhase::Ended, point, ToolkitEnvironment::clock().now());
}

void Finger::tap(ui::Point point) {
    down(point);
    up(point);
}

void Finger::dragAndHold(ui::Point from, ui::Point to) {
    down(from);
    const double distance = std::hypot(to.x - from.x, to.y - from.y);
    // From (0, 0) to (12, 0) the distance 12 gives ceil(12 / 5) = 3 steps, with moves to x = 4, 8
    // and 12. The last t is exactly 1, so the finger ends at the target. A drag of no length still
    // sends one move.
    const int steps = std::max(1, static_cast<int>(std::ceil(distance / kStep)));
    for (int step = 1; step <= steps; ++step) {
        const double t = static_cast<double>(step) / steps;
        move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
}

void Finger::drag(ui::Point from, ui::Point to) {
    dragAndHold(from, to);
    up(to);
}

ui::Point inWindow(const ui::View& view, ui::Point point) { return view.convertPointToView(point, nullptr); }

}  // namespace test
