#pragma once

#include <SDL.h>

#include <memory>

#include "platform/hosts/WindowPresenter.h"

namespace ui {

// Presents through the window's own framebuffer surface: the repainted
// pixels are copied into it and only their rectangle is sent to the display
// (on X11, one shared-memory image put of that rectangle). No vsync: the loop
// paces frames by the display's refresh rate.
class SurfacePresenter : public WindowPresenter {
public:
    // Null when the window has no framebuffer surface.
    static std::unique_ptr<SurfacePresenter> create(SDL_Window* window);

    PixelSize outputSize() const override;
    bool waitsForRefresh() const override { return false; }
    std::string description() const override { return "the window surface, changed pixels only"; }
    void upload(cairo_surface_t* store, const std::vector<Screen::PixelRect>& changed) override;
    void present() override;

private:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
    SDL_Window* window_;
    // The surface last drawn into; a resize gives the window a new one.
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    // What was uploaded since the last present.
    std::vector<SDL_Rect> pending_;
};

}  // namespace ui
