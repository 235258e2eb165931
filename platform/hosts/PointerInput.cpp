/*
 * Turns pointer events into one touch sequence: press picks a window and holds it, move and
 * release send to that same window, and release or cancel lets it go, so an empty window_ means
 * that no sequence is in progress.
 */
#include "platform/hosts/PointerInput.h"

#include "platform/views/Screen.h"
#include "platform/views/Touch.h"
#include "platform/views/Window.h"

namespace ui {

void PointerInput::press(Point point, double timestamp) {
    if (window_) cancel(timestamp);
    window_ = Screen::mainScreen().windowForTouchAt(point);
    if (!window_) return;
    last_ = point;
    // A window that does not take the first touch is dropped, so later moves and the release do
    // nothing.
    if (!window_->sendTouch(TouchPhase::Began, window_->convertPointFromScreen(point), timestamp)) window_.reset();
}

void PointerInput::move(Point point, double timestamp) {
    if (!window_ || point == last_) return;
    last_ = point;
    window_->sendTouch(TouchPhase::Moved, window_->convertPointFromScreen(point), timestamp);
}

void PointerInput::release(Point point, double timestamp) {
    if (!window_) return;
    // Emptied before the touch is sent, so isPressed() is already false while the window handles
    // it.
    auto window = std::move(window_);
    window->sendTouch(TouchPhase::Ended, window->convertPointFromScreen(point), timestamp);
}

void PointerInput::cancel(double timestamp) {
    if (!window_) return;
    auto window = std::move(window_);
    window->sendTouch(TouchPhase::Cancelled, window->convertPointFromScreen(last_), timestamp);
}

}  // namespace ui
