#pragma once

#include <memory>

#include "platform/views/View.h"

// A picker cell's selected background: clear, with a 4-point black ring of
// `opacity` inside the edge of `bounds` (the cell's own space).
inline std::shared_ptr<ui::View> makeSelectionRing(const ui::Rect& bounds, double opacity) {
    auto ring = ui::View::create(bounds);
    ring->setBackgroundColor(ui::Color::clearColor());
    ring->layer().setBorderWidth(4.0);
    ring->layer().setBorderColor(ui::Color::colorWithWhiteAlpha(0.0, opacity));
    return ring;
}
