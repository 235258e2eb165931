/*
 * Converts a touch's stored window positions into a view's space and moves the touch on.
 */
#include "platform/views/Touch.h"

#include "platform/views/View.h"

namespace ui {

Point Touch::locationInView(const View* view) const {
    return view ? view->convertPointFromView(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFromView(previous_, nullptr) : previous_;
}

void Touch::update(TouchPhase phase, Point windowLocation, double timestamp) {
    // Must come before location_ is overwritten, or both positions would be the same.
    previous_ = location_;
    location_ = windowLocation;
    phase_ = phase;
    timestamp_ = timestamp;
}

}  // namespace ui
