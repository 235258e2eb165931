/*
 * Drives the toolkit from SDL: input events become touches, wheel scrolls and key input, then the
 * shared run loop takes a turn, and the screen's cairo surface is copied to the window if
 * something changed. Mouse positions are used directly as screen points, because the window is
 * created at the screen's size in points. All of this happens on the calling thread inside run,
 * which returns after a quit event or a failed start.
 */
#include "platform/WindowBackend.h"

#include <SDL.h>
#include <cairo.h>

#include <cmath>

#include "platform/KeyInput.h"
#include "platform/Responder.h"
#include "platform/RunLoop.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace ui {

namespace {
// Longest wait for an event, so the run loop still turns about 60 times a second without input.
constexpr Uint32 kFrameMilliseconds = 16;
// Points the content moves per step of the wheel.
constexpr double kWheelStep = 40;

// Keeps the window hit by a press as the target until release, so a drag that leaves its frame
// still reaches it. Moves and releases with no press in progress are dropped.
class Touches {
public:
    void send(TouchPhase phase, Point point) {
        if (phase == TouchPhase::Began) window_ = Screen::mainScreen().windowForTouchAt(point);
        if (!window_) return;
        Rect frame = window_->frame();
        // Windows take touches in their own coordinates: a point at (120, 90) in a window whose
        // frame starts at (20, 40) is sent as (100, 50).
        window_->sendTouch(phase, {point.x - frame.minX(), point.y - frame.minY()}, RunLoop::shared().now());
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) window_.reset();
    }
    bool down() const { return static_cast<bool>(window_); }

private:
    std::shared_ptr<Window> window_;
};

// The scroll view under the mouse moves; a turn of the wheel away from the
// user shows earlier content.
void sendWheel(const SDL_MouseWheelEvent& event) {
    int x = 0, y = 0;
    // The wheel event's x and y are amounts turned, not a position, so the pointer is asked for
    // separately.
    SDL_GetMouseState(&x, &y);
    const Point point{double(x), double(y)};
    auto window = Screen::mainScreen().windowForTouchAt(point);
    if (!window) return;
    const double flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    Rect frame = window->frame();
    // SDL counts y as positive away from the user, hence the minus: one step gives -40 vertically,
    // or +40 when the direction is flipped.
    window->sendScrollWheel({point.x - frame.minX(), point.y - frame.minY()},
                            {flip * event.x * kWheelStep, -flip * event.y * kWheelStep});
}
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
    // SDL reads this hint when a texture is created, so it must be set before the call below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height)
                 : nullptr;
    // A failed window leaves the renderer null, and a failed renderer leaves the texture null, so
    // this one test covers all three. The error text is read before SDL_Quit.
    if (!texture) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return 1;
    }
    SDL_StartTextInput();

    Touches touches;
    bool running = true;
    // Starts true so the first pass draws even if the run loop had nothing to do.
    bool present = true;
    while (running) {
        SDL_Event event;
        bool got = SDL_WaitEventTimeout(&event, static_cast<int>(kFrameMilliseconds));
        while (got) {
            switch (event.type) {
            // Only clears the flag: events already queued and one more run-loop turn are still
            // handled before the loop ends.
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) touches.send(TouchPhase::Began, {double(event.button.x), double(event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (touches.down()) touches.send(TouchPhase::Moved, {double(event.motion.x), double(event.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) touches.send(TouchPhase::Ended, {double(event.button.x), double(event.button.y)});
                break;
            case SDL_MOUSEWHEEL: sendWheel(event.wheel); break;
            case SDL_TEXTINPUT:
                // The cast gives null when there is no first responder or it does not take keys,
                // and the text is then dropped.
                if (auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder()))
                    input->insertText(event.text.text);
                break;
            case SDL_KEYDOWN:
                // Backspace does not arrive as text input, so it is handled as a key press.
                if (event.key.keysym.sym == SDLK_BACKSPACE)
                    if (auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder()))
                        input->deleteBackward();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) present = true;
                break;
            default: break;
            }
            // Drains the queue before drawing, so a burst of mouse moves costs one redraw at most.
            got = SDL_PollEvent(&event);
        }
        if (RunLoop::shared().runOnce() > 0 || present) {
            // Cairo may hold pending drawing; flush before reading its pixels directly.
            cairo_surface_flush(surface);
            SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface),
                              cairo_image_surface_get_stride(surface));
            SDL_RenderClear(renderer);
            // Null rectangles stretch the whole texture over the whole window, whatever the
            // surface's pixel size.
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            present = false;
        }
    }
    // Released in reverse order of creation, since destroying the renderer would also free its
    // textures.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace ui
