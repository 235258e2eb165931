#include "platform/WindowBackend.h"

#include <SDL.h>
#include <cairo.h>

#include <cmath>

#include "platform/KeyInput.h"
#include "platform/PointerInput.h"
#include "platform/Responder.h"
#include "platform/RunLoop.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace ui {

namespace {
constexpr Uint32 kFrameMilliseconds = 16;

}  // namespace

int WindowBackend::run(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + " (use --headless --script FILE)";
        return 1;
    }
    Screen& screen = Screen::mainScreen();
    const Rect bounds = screen.bounds();
    SDL_Window* window = SDL_CreateWindow("Tenlines", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(bounds.width()), static_cast<int>(bounds.height()),
                                          SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    cairo_surface_t* surface = screen.surface();
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height)
                 : nullptr;
    if (!texture) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return 1;
    }
    SDL_StartTextInput();

    PointerInput pointer;
    auto now = [] { return RunLoop::shared().now(); };
    bool running = true;
    bool present = true;
    while (running) {
        SDL_Event event;
        bool got = SDL_WaitEventTimeout(&event, static_cast<int>(kFrameMilliseconds));
        while (got) {
            switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) pointer.press({double(event.button.x), double(event.button.y)}, now());
                break;
            case SDL_MOUSEMOTION:
                pointer.move({double(event.motion.x), double(event.motion.y)}, now());
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) pointer.release({double(event.button.x), double(event.button.y)}, now());
                break;
            case SDL_TEXTINPUT:
                if (auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder()))
                    input->insertText(event.text.text);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_BACKSPACE)
                    if (auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder()))
                        input->deleteBackward();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) present = true;
                // The finger cannot stay down on a window that lost the pointer.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_LEAVE)
                    pointer.cancel(now());
                break;
            default: break;
            }
            got = SDL_PollEvent(&event);
        }
        if (RunLoop::shared().runOnce() > 0 || present) {
            cairo_surface_flush(surface);
            SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface),
                              cairo_image_surface_get_stride(surface));
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            present = false;
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace ui
