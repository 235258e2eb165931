#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/views/Window.h"

typedef struct _cairo_region cairo_region_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// A box of whole device pixels of the screen's backing store: x0 <= x < x1,
// y0 <= y < y1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    bool intersects(const PixelBox& other) const;
};

// The pixels a scrolled view painted, moved in the screen's backing store by
// the scroll instead of painted again; what came into view, what lies above
// the view and any damage that moved with the pixels are painted afterwards.
//
// A move is made only where it gives exactly the pixels of a repaint: the
// view still covers the part of the screen it covered, paints an opaque
// background at full strength (so nothing below shows through, and what it
// paints moves whole with its content), lies in no rounded mask and is shown
// at its model size, and its content moves by a whole number of device
// pixels along one axis, with both bounds origins on the pixel grid (so the
// pixels of the content in both places come out the same). Only pixels that
// lie wholly inside the view's visible part, within its border, are moved or
// read.
class ContentScrollMove {
public:
    // The move for `scroll`, a scroll of a view in `windows[windowIndex]`
    // (`windows` bottom to top), on a backing store of `scale` pixels per
    // point, `pixelWidth` by `pixelHeight` pixels. None when it cannot be
    // exact; a move of nothing when the screen already shows the origin.
    static std::optional<ContentScrollMove> plan(const Window::ContentScroll& scroll,
                                                 const std::vector<std::shared_ptr<Window>>& windows,
                                                 std::size_t windowIndex, double scale, int pixelWidth,
                                                 int pixelHeight);
    // What a scroll that is not moved repaints instead (screen points): the
    // part of the view on show before and now.
    static std::vector<Rect> damageInstead(const Window::ContentScroll& scroll, const Window& window);

    // Adds to `damage` (device pixels) what must be painted after the move:
    // the views above the scrolled one where they lie, and where the move
    // puts the pixels they cover; `stalePixels` (device pixels: damage that
    // lies where things were before the scroll), moved as the pixels it lies
    // on move; the part that came into view and the pixels the view covers
    // only in part.
    void addDamage(cairo_region_t* damage, const cairo_region_t* stalePixels) const;
    // Moves the pixels (an RGB24 or ARGB32 image surface).
    void moveIn(cairo_surface_t* surface) const;
    // The pixels the view's visible part touches; a move writes only there.
    const PixelBox& area() const { return area_; }
    // The pixels the move writes.
    const PixelBox& destination() const { return destination_; }

private:
    // `box` stretched across the view's area, at right angles to the move.
    // Cairo can composite a pixel that a fractional edge crosses a step
    // differently when a damage rectangle inside a view at a fractional
    // place cuts the drawing, where one spanning the view does not.
    PixelBox across(const PixelBox& box) const;

    PixelBox area_;
    PixelBox destination_;
    int dx_ = 0, dy_ = 0;
    std::vector<PixelBox> above_;
};

}  // namespace ui
