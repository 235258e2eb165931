#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

namespace ui {

// Which parts of a view's frame give way when its superview's bounds change
// size ("springs and struts"). On each axis a view has three parts: the
// margin before it, its own length and the margin after it, the margins
// measured from the superview's bounds edges. The flexible parts share the
// change; the others stay.
enum class AutoresizingMask : std::uint8_t {
    None = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
    return static_cast<AutoresizingMask>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool hasFlag(AutoresizingMask mask, AutoresizingMask flag) {
    return (static_cast<std::uint8_t>(mask) & static_cast<std::uint8_t>(flag)) != 0;
}

// `frame` (superview space) moved and resized for the superview's bounds
// size going from `oldSize` to `newSize`. The flexible parts of an axis share
// the change in proportion to their current lengths (equally when those are
// all zero); with no flexible part the axis keeps its place and length. A
// length never goes below zero.
Rect autoresizedFrame(const Rect& frame, AutoresizingMask mask, Size oldSize, Size newSize);

}  // namespace ui
