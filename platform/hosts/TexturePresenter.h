#pragma once

#include "platform/hosts/WindowPresenter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ui {

// Presents through an SDL renderer, used where it syncs to the display's
// refresh (or where the window has no framebuffer surface): the repainted
// pixels are uploaded into a texture the size of the store, and each present
// copies the whole texture, as a renderer's back buffer is undefined after a
// present. The texture is the window's size, so nothing is scaled.
class TexturePresenter : public WindowPresenter {
public:
    // Takes the renderer.
    TexturePresenter(SDL_Renderer* renderer, bool waitsForRefresh)
        : renderer_(renderer), waitsForRefresh_(waitsForRefresh) {}
    ~TexturePresenter() override;
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    PixelSize outputSize() const override;
    bool waitsForRefresh() const override { return waitsForRefresh_; }
    std::string description() const override;
    void upload(cairo_surface_t* store, const std::vector<Screen::PixelRect>& changed) override;
    void present() override;

private:
    SDL_Renderer* renderer_;
    bool waitsForRefresh_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace ui
