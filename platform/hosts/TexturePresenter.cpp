/*
 * Shows the Cairo store through an SDL renderer by way of one streaming texture of the store's
 * size. Rectangles are copied into the texture by upload, which makes a new texture when the
 * store's size changes, and present draws the whole texture at the top left of the output. Until
 * an upload has made a texture, present does nothing.
 */
#include "platform/hosts/TexturePresenter.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>

namespace ui {

TexturePresenter::~TexturePresenter() {
    // The texture goes first: destroying the renderer also frees its textures, which would leave
    // this pointer dangling.
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
}

WindowPresenter::PixelSize TexturePresenter::outputSize() const {
    PixelSize size;
    SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
    return size;
}

std::string TexturePresenter::description() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return std::string("the ") + info.name + " renderer" + (waitsForRefresh_ ? " with vsync" : "");
}

void TexturePresenter::upload(cairo_surface_t* store, const std::vector<Screen::PixelRect>& changed) {
    const int width = cairo_image_surface_get_width(store), height = cairo_image_surface_get_height(store);
    // A new texture holds none of the earlier pixels, so the whole store is copied instead of the
    // changed parts.
    const bool fresh = !texture_ || width != textureWidth_ || height != textureHeight_;
    if (fresh) {
        if (texture_) SDL_DestroyTexture(texture_);
        // RGB888 has no alpha, so copying it replaces what was there.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth_ = width;
        textureHeight_ = height;
        // With texture_ left null, the next upload tries again.
        if (!texture_) return;
    }
    cairo_surface_flush(store);
    const int stride = cairo_image_surface_get_stride(store);
    const std::vector<Screen::PixelRect> whole{{0, 0, width, height}};
    for (const auto& rect : fresh ? whole : changed) {
        // Cut at the store's right and bottom edges: in a store 800 wide, a rectangle at x 790
        // with width 20 is copied 10 wide.
        const SDL_Rect area{rect.x, rect.y, std::min(rect.width, width - rect.x), std::min(rect.height, height - rect.y)};
        if (area.w <= 0 || area.h <= 0) continue;
        SDL_UpdateTexture(texture_, &area, cairo_image_surface_get_data(store) + rect.y * stride + rect.x * 4, stride);
    }
}

void TexturePresenter::present() {
    if (!texture_) return;
    const PixelSize output = outputSize();
    // Only a window larger than the store (a resize on its way) shows more.
    if (output.width > textureWidth_ || output.height > textureHeight_) SDL_RenderClear(renderer_);
    const SDL_Rect area{0, 0, textureWidth_, textureHeight_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &area);
    SDL_RenderPresent(renderer_);
}

}  // namespace ui
