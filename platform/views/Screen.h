#pragma once

#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/runtime/RunLoop.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;
typedef struct _cairo_rectangle_int cairo_rectangle_int_t;

namespace ui {

class Image;
class View;
class Window;
struct PixelBox;

// The device screen: its size in points, its scale (pixels per point) and
// the backing store its windows are painted into. Each frame only the damaged
// region is repainted: the whole window tree is painted clipped to it. The
// screen is the run loop's frame handler: each turn it moves the animations,
// then repaints.
class Screen : public RunLoop::FrameHandler {
public:
    static Screen& mainScreen();
    ~Screen() override;

    // Sets the size and scale and makes a new, fully damaged backing store.
    // The store is `size` times `scale` rounded to whole pixels, and the
    // screen's size in points is taken so it spans exactly those pixels
    // (375 points at scale 1.5 become 563 pixels, 375.33 points): a screen
    // edge mid-pixel would leave its last column and row half covered.
    void configure(Size size, double scale);
    // The screen takes a new scale, keeping the size in points it was given:
    // windows that covered the screen cover it again and a shown keyboard
    // moves to the new bottom edge, as in resize.
    void setScale(double scale);
    // The screen changes size (points), keeping its scale, as a desktop
    // window resized by the user does: windows that covered the screen cover
    // it again (their views follow by their masks) and a shown keyboard moves
    // to the new bottom edge.
    void resize(Size size);
    Rect bounds() const { return {{0, 0}, size_}; }
    double scale() const { return scale_; }

    // Windows, bottom to top. A window is added by makeKeyAndVisible.
    void addWindow(const std::shared_ptr<Window>& window);
    void removeWindow(const Window* window);
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
    std::shared_ptr<Window> keyWindow() const;
    // Toolkit use: `window` no longer shows over `rect` (screen space), so
    // the windows below it repaint there.
    void windowUncovered(const Window& window, const Rect& rect);
    // The topmost window that takes a touch at `point` (screen points).
    std::shared_ptr<Window> windowForTouchAt(Point point) const;

    // Repaints what the windows marked as damaged; the pixels of views that
    // scrolled are moved where that is exact, and only what came into view
    // (and what lies above them) is painted. While something animates, a
    // screen (a controller's root view) repainted whole whose content does
    // not change is kept in a layer (KeptLayer) and copied in the frames
    // after, where that is exact. Returns the number of pixels painted (0
    // when nothing was damaged); moved pixels do not count, copied ones do.
    long displayIfNeeded();
    // Frame handler: ticks the animator to `now`, then displayIfNeeded.
    long displayFrame(double now) override;
    bool isAnimating() const override;
    // Repaints everything, every view drawn as usual (no kept layer).
    void displayAll();
    // The device pixels repainted or moved since the last call, as
    // rectangles that do not overlap (x, y, width, height in pixels); none
    // when nothing was. The window backend sends just these to the display.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelRect&) const = default;
    };
    std::vector<PixelRect> takeRepaintedPixels();

    // What the screen shows now, at its scale.
    std::shared_ptr<const Image> snapshot() const;
    // The backing store (window backend use).
    cairo_surface_t* surface() const { return surface_; }

private:
    Screen();
    // The device pixels `rects` (screen points) touch, within the backing store.
    cairo_region_t* pixelRegion(const std::vector<Rect>& rects) const;
    // The device pixels `rect` (screen points) touches, within the backing
    // store (empty when none).
    cairo_rectangle_int_t pixelBox(const Rect& rect) const;
    // Paints the windows over `region` (device pixels), one rectangle at a
    // time. Returns the number of pixels painted.
    long paintRegion(const cairo_region_t* region);
    // Asks for kept layers of the screens under `view` (a view of `window`)
    // that `region` (device pixels) holds whole on screen.
    void wantKeptLayersIn(const View& view, const Window& window, const cairo_region_t* region);
    // Once nothing animates, the kept layers are dropped.
    void dropKeptLayersAtRest();
    // Adds `box` to the pixels repainted since takeRepaintedPixels.
    void noteRepainted(const PixelBox& box);
    // Windows that covered `old` (the bounds before a change) cover the
    // screen again; a shown keyboard follows its bottom edge.
    void fitWindowsAfterChangeFrom(const Rect& old);
    Size requestedSize_{375, 667};
    Size size_{375, 667};
    double scale_ = 2;
    cairo_surface_t* surface_ = nullptr;
    std::vector<std::shared_ptr<Window>> windows_;
    cairo_region_t* repainted_;
    // The views asked for kept layers since the animations began.
    std::vector<std::weak_ptr<const View>> keptViews_;
};

}  // namespace ui
