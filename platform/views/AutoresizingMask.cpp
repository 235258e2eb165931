/*
 * Works out a view's new frame when its superview changes size. The two axes go through the same
 * one-dimensional step and do not affect each other.
 */
#include "platform/views/AutoresizingMask.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {
struct Span {
    double start;
    double length;
};

// One axis: `span` inside a superview length going from `oldLength` to
// `newLength`; `flexible` says which of before, length and after give way.
Span resizedSpan(Span span, double oldLength, double newLength, std::array<bool, 3> flexible) {
    // For start 10 and length 30 in 100 growing to 160, with length and after flexible, the
    // weights are 30 and 60: length gains 20, after gains 40, and the start stays at 10.
    const double change = newLength - oldLength;
    const std::array<double, 3> parts{span.start, span.length, oldLength - span.start - span.length};
    double flexibleTotal = 0;
    int flexibleCount = 0;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        // A negative margin, from a view reaching past its superview's edge, weighs nothing.
        flexibleTotal += std::max(0.0, parts[i]);
        ++flexibleCount;
    }
    if (flexibleCount == 0 || change == 0) return span;
    auto share = [&](int i) {
        if (!flexible[i]) return 0.0;
        if (flexibleTotal <= 0) return change / flexibleCount;
        return change * std::max(0.0, parts[i]) / flexibleTotal;
    };
    // Only the length is held at zero; the start may become negative.
    const double length = std::max(0.0, span.length + share(1));
    return {span.start + share(0), length};
}
}  // namespace

Rect autoresizedFrame(const Rect& frame, AutoresizingMask mask, Size oldSize, Size newSize) {
    using M = AutoresizingMask;
    const Span x = resizedSpan({frame.minX(), frame.width()}, oldSize.width, newSize.width,
                               {hasFlag(mask, M::FlexibleLeftMargin), hasFlag(mask, M::FlexibleWidth),
                                hasFlag(mask, M::FlexibleRightMargin)});
    const Span y = resizedSpan({frame.minY(), frame.height()}, oldSize.height, newSize.height,
                               {hasFlag(mask, M::FlexibleTopMargin), hasFlag(mask, M::FlexibleHeight),
                                hasFlag(mask, M::FlexibleBottomMargin)});
    return {x.start, y.start, x.length, y.length};
}

}  // namespace ui
