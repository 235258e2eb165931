#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"

namespace ui {

class GraphicsContext;
class View;

// Tells whether what a view would paint is painted over by views painted
// after it, so that it need not be painted: every device pixel it could touch
// within the clip gets an opaque background painted over it at full
// strength, with nothing of the clip cutting through that pixel.
//
// A view covers a pixel box when it shows (not hidden, alpha 1), has an
// opaque background, no rounded corners, is shown at its model size, and its
// frame holds the box in whole pixels; or when one of its subviews covers it
// (inside its bounds, if it masks them, and never inside rounded ones).
class OpaqueCover {
public:
    // `context`'s user space is the space views are painted in: the own
    // space of the view whose subviews they are, or screen points for windows.
    explicit OpaqueCover(GraphicsContext& context);

    // Whether one of `views` from index `from` on (views in the user space,
    // painted after what `extent` holds) covers every pixel that `extent`
    // (user space) could touch within the clip.
    bool hidesUnder(const Rect& extent, const std::vector<std::shared_ptr<View>>& views, std::size_t from);
    // Whether `view` (in the user space) covers all of `rect` (user space),
    // which lies on whole device pixels.
    bool covers(const View& view, const Rect& rect);

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    // `rect` (user space) in device space.
    Box toDevice(const Rect& rect) const;
    // Whether `view`, at `offset` from the user space, covers `box`.
    bool viewCovers(const View& view, Point offset, const Box& box) const;
    // Whether the clip lets every pixel in it show whole.
    bool clipIsPixelExact();

    GraphicsContext& context_;
    std::optional<bool> clipIsPixelExact_;
};

}  // namespace ui
