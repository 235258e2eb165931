/*
 * Copies repainted pixels from the Cairo store into the SDL window's own surface, then sends just
 * those areas to the display. The work is split in two: upload clips and copies each rectangle and
 * records it in pending_, and present hands over what was recorded and empties the list. The
 * surface and size remembered from the last upload tell when the window has a new surface, which
 * needs the whole store.
 */
#include "platform/hosts/SurfacePresenter.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>

namespace ui {

std::unique_ptr<SurfacePresenter> SurfacePresenter::create(SDL_Window* window) {
    if (!SDL_GetWindowSurface(window)) return nullptr;
    return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window));
}

WindowPresenter::PixelSize SurfacePresenter::outputSize() const {
    PixelSize size;
    SDL_GetWindowSizeInPixels(window_, &size.width, &size.height);
    return size;
}

void SurfacePresenter::upload(cairo_surface_t* store, const std::vector<Screen::PixelRect>& changed) {
    // Asked for on each upload, because a resize makes the earlier surface invalid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const int storeWidth = cairo_image_surface_get_width(store), storeHeight = cairo_image_surface_get_height(store);
    // The size is compared as well as the pointer, since a new surface may be allocated at the old
    // one's address.
    const bool fresh = surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_;
    surface_ = surface;
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    const std::vector<Screen::PixelRect> whole{{0, 0, storeWidth, storeHeight}};
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(store);
    const int stride = cairo_image_surface_get_stride(store);
    for (const auto& rect : fresh ? whole : changed) {
        // Only what both the store and the window have.
        const int right = std::min({rect.x + rect.width, storeWidth, surface->w});
        const int bottom = std::min({rect.y + rect.height, storeHeight, surface->h});
        if (right <= rect.x || bottom <= rect.y) continue;
        const unsigned char* from = cairo_image_surface_get_data(store) + rect.y * stride + rect.x * 4;
        auto* to = static_cast<unsigned char*>(surface->pixels) + rect.y * surface->pitch +
                   rect.x * surface->format->BytesPerPixel;
        // Cairo's RGB24 is SDL's RGB888; another window format is converted.
        SDL_ConvertPixels(right - rect.x, bottom - rect.y, SDL_PIXELFORMAT_RGB888, from, stride, surface->format->format,
                          to, surface->pitch);
        // The clipped size is recorded, so present does not name pixels beyond the surface copied
        // into.
        pending_.push_back({rect.x, rect.y, right - rect.x, bottom - rect.y});
    }
}

void SurfacePresenter::present() {
    if (pending_.empty()) return;
    SDL_UpdateWindowSurfaceRects(window_, pending_.data(), static_cast<int>(pending_.size()));
    pending_.clear();
}

}  // namespace ui
