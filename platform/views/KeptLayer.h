#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class GraphicsContext;
class View;

// The pixels of a view's tree drawn once at the device scale and copied onto
// the screen while the view moves, or while what lies over it changes, and
// its own content does not: a screen sliding in a push or a pop, a canvas
// under a fading alert's dimming. Every view's Layer holds one, empty until
// the screen wants it (want), during an animation, for a view it repaints
// whole.
//
// A kept layer is used only where copying it gives exactly the pixels a
// repaint gives: the view paints an opaque background over its whole frame,
// which lies on whole device pixels, with nothing of its tree outside it, no
// rounded corners, at its model size, at full alpha with its superviews; the
// device scale and the bounds origin on show are those it was drawn at, and
// the clip is made of whole device pixels. Otherwise the view paints as
// usual. The pixels are dropped when what the view's tree paints changes
// (contentChanged), and when the screen stops animating.
class KeptLayer {
public:
    KeptLayer() = default;
    KeptLayer(const KeptLayer&) = delete;
    KeptLayer& operator=(const KeptLayer&) = delete;
    ~KeptLayer();

    // While one lives, View::paint on this thread makes wanted layers and
    // copies kept ones: the screen's repaint of its damage. A full repaint,
    // and any picture drawn, paints every view as usual.
    class Compositing {
    public:
        Compositing();
        ~Compositing();
        Compositing(const Compositing&) = delete;
        Compositing& operator=(const Compositing&) = delete;

    private:
        bool was_;
    };

    // Toolkit use: the screen counts its repaints, so a layer knows in which
    // frames its view's content changed.
    static void frameShown();

    // Whether `view`'s own properties let a kept layer stand for it,
    // wherever it lies: an opaque background, no rounded corners, shown at
    // its model size and at full alpha, nothing of its tree beyond its frame.
    static bool canKeep(const View& view);
    // Whether the content of the view changed both since the last repaint
    // and in the frame before it: a view that changes every frame is not
    // worth keeping.
    bool changesEveryFrame() const;

    // The screen asks for the view's pixels to be kept from its next paint.
    void want() { wanted_ = true; }
    bool isKept() const { return pixels_ != nullptr; }
    // What the view's tree paints changed: the pixels are dropped.
    void contentChanged();
    // Drops the pixels and the wish for them.
    void drop();

    // Paints `view` into `context` (user space: `view`'s superview's own
    // space) from its kept pixels, drawing them first when wanted; false
    // when that cannot give exactly the pixels a repaint gives, or nothing
    // is kept or wanted: the caller paints the view as usual.
    bool paint(const View& view, GraphicsContext& context);

private:
    // Draws `view` into new pixels, its frame's top left at their origin,
    // with `context`'s transform moved by (`dx`, `dy`) device pixels.
    void make(const View& view, GraphicsContext& context, int dx, int dy);

    cairo_surface_t* pixels_ = nullptr;
    // What the pixels were drawn at: the device scale, and the view's bounds
    // on show (own space).
    double scale_ = 0;
    Rect shownBounds_;
    bool wanted_ = false;
    // Set while drawing the pixels, so the view paints itself as usual.
    bool making_ = false;
    // The repaints before which the content last changed, and before that;
    // 0 for never.
    std::uint64_t changedIn_ = 0, changedBefore_ = 0;
};

}  // namespace ui
