#pragma once

#include <string>
#include <vector>

#include "platform/views/Screen.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// Shows the screen's backing store in the desktop window, a store pixel to a
// window pixel. Each frame uploads what was repainted, then presents.
class WindowPresenter {
public:
    struct PixelSize {
        int width = 0, height = 0;
    };

    virtual ~WindowPresenter() = default;

    // The size of what the window shows, in pixels (its drawable).
    virtual PixelSize outputSize() const = 0;
    // Whether present() waits for the display's refresh (vsync).
    virtual bool waitsForRefresh() const = 0;
    // What the pixels go through, for --frame-stats.
    virtual std::string description() const = 0;

    // Takes the `changed` rectangles (store pixels) of `store` to the window.
    // A store or window of a new size is taken whole.
    virtual void upload(cairo_surface_t* store, const std::vector<Screen::PixelRect>& changed) = 0;
    // Shows what was uploaded since the last present.
    virtual void present() = 0;
};

}  // namespace ui
