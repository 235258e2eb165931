#include "platform/hosts/WindowBackend.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controllers/PresentationController.h"
#include "platform/hosts/PointerInput.h"
#include "platform/hosts/ViewTreeDump.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/views/KeyInput.h"
#include "platform/views/Responder.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

namespace ui {

namespace {

// Points the content moves per step of the wheel.
constexpr double kWheelStep = 40;

// One frame per display refresh at most.
constexpr auto kFrameInterval = std::chrono::microseconds(16'667);

// Time from a finger move to the window showing it, as measured by the loop.
class FrameStats {
public:
    void moveReceived(Uint32 eventTicks) {
        if (!pendingMove_) pendingMove_ = eventTicks;
    }
    void presented() {
        ++frames_;
        if (!pendingMove_) return;
        latencies_.push_back(SDL_GetTicks() - *pendingMove_);
        pendingMove_.reset();
    }
    std::string summary() const {
        std::ostringstream text;
        text << "frames presented: " << frames_;
        if (!latencies_.empty()) {
            auto sorted = latencies_;
            std::sort(sorted.begin(), sorted.end());
            text << "; finger move to window: median " << sorted[sorted.size() / 2] << " ms, slowest "
                 << sorted.back() << " ms over " << sorted.size() << " frames";
        }
        return text.str();
    }

private:
    long frames_ = 0;
    std::optional<Uint32> pendingMove_;
    std::vector<Uint32> latencies_;
};

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Escape leaves the topmost popover or alert as a tap outside it would; an
// alert takes its cancel action, if it has one.
void dismissTopPresentation() {
    auto presented = ScreenStack::ofKeyWindow().presented;
    if (!presented.empty()) presented.back()->presentationController()->userRequestedDismissal();
}

// The scroll view under the mouse moves; a turn of the wheel away from the
// user shows earlier content.
void sendWheel(const SDL_MouseWheelEvent& event, double windowScale) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const Point point{x / windowScale, y / windowScale};
    auto window = Screen::mainScreen().windowForTouchAt(point);
    if (!window) return;
    const double flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    window->sendScrollWheel(window->convertPointFromScreen(point),
                            {flip * event.x * kWheelStep, -flip * event.y * kWheelStep});
}
// How much smaller than the screen in points the window must be to fit the
// display's usable area (1 when it fits).
double windowScaleToFit(Size screenPoints) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 1;
    return std::min({1.0, usable.w / screenPoints.width, usable.h / screenPoints.height});
}
}  // namespace

int WindowBackend::run(const Options& options, std::string& error) {
    if (!hasDisplay()) {
        error = "no display to open a window on; use --headless --script FILE";
        return kExitNoDisplay;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + " (use --headless --script FILE)";
        return kExitNoDisplay;
    }
    Screen& screen = Screen::mainScreen();
    const Rect bounds = screen.bounds();
    // Mouse positions come in window coordinates: divided by this, points.
    const double windowScale = windowScaleToFit(bounds.size);
    SDL_Window* window = SDL_CreateWindow("Tenlines", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(std::lround(bounds.width() * windowScale)),
                                          static_cast<int>(std::lround(bounds.height() * windowScale)),
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    const auto inPoints = [windowScale](int x, int y) { return Point{x / windowScale, y / windowScale}; };
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A texture the size of the screen's backing store, which a resize replaces.
    const auto makeTexture = [renderer, &screen] {
        cairo_surface_t* store = screen.surface();
        return renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            cairo_image_surface_get_width(store), cairo_image_surface_get_height(store))
                        : nullptr;
    };
    cairo_surface_t* surface = screen.surface();
    SDL_Texture* texture = makeTexture();
    if (!texture) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return 1;
    }
    SDL_StartTextInput();

    // Work posted from the worker wakes the loop through the event queue.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    MainQueue::shared().setWakeHandler([wakeEvent] {
        SDL_Event wake{};
        wake.type = wakeEvent;
        SDL_PushEvent(&wake);
    });

    PointerInput pointer;
    FrameStats stats;
    auto now = [] { return RunLoop::shared().now(); };
    bool running = true;
    bool exposed = true;
    bool eventsSinceFrame = false;
    auto nextFrame = std::chrono::steady_clock::now();
    while (running) {
        // Sleep until the next frame is due while something changes, else
        // until the next timer, else until an event arrives.
        int timeout = -1;
        const bool busy = exposed || eventsSinceFrame || !RunLoop::shared().isIdle();
        if (busy) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<long>(0, wait.count()));
        } else if (const double fire = RunLoop::shared().nextTimerFireTime(); fire >= 0) {
            timeout = static_cast<int>(std::max(0.0, std::ceil((fire - now()) * 1000)));
        }
        SDL_Event event;
        bool got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
        while (got) {
            // Whatever arrived may have changed something: the next frame
            // must run, even if it is not due yet.
            eventsSinceFrame = true;
            switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) pointer.press(inPoints(event.button.x, event.button.y), now());
                break;
            case SDL_MOUSEMOTION:
                if (pointer.isPressed()) stats.moveReceived(event.motion.timestamp);
                pointer.move(inPoints(event.motion.x, event.motion.y), now());
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) pointer.release(inPoints(event.button.x, event.button.y), now());
                break;
            case SDL_MOUSEWHEEL: sendWheel(event.wheel, windowScale); break;
            case SDL_TEXTINPUT:
                if (auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder()))
                    input->insertText(event.text.text);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_BACKSPACE) {
                    if (auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder()))
                        input->deleteBackward();
                } else if (event.key.keysym.sym == SDLK_ESCAPE) {
                    dismissTopPresentation();
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
                // The user resized the window: the screen takes its size in
                // points (points stay points) and the windows follow it.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 &&
                    event.window.data2 > 0) {
                    const Point size = inPoints(event.window.data1, event.window.data2);
                    screen.resize({size.x, size.y});
                    surface = screen.surface();
                    SDL_DestroyTexture(texture);
                    texture = makeTexture();
                    exposed = true;
                }
                // The finger cannot stay down on a window that lost the pointer.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_LEAVE)
                    pointer.cancel(now());
                break;
            default: break;
            }
            got = SDL_PollEvent(&event);
        }
        const auto frameStart = std::chrono::steady_clock::now();
        if (frameStart < nextFrame) continue;
        nextFrame = frameStart + kFrameInterval;
        eventsSinceFrame = false;
        RunLoop::shared().runOnce();
        const auto repainted = screen.takeRepaintedPixels();
        if (!repainted && !exposed) continue;
        cairo_surface_flush(surface);
        if (exposed) {
            SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
        } else {
            // Only the repainted part travels to the window.
            const int stride = cairo_image_surface_get_stride(surface);
            const SDL_Rect rect{repainted->x, repainted->y, repainted->width, repainted->height};
            SDL_UpdateTexture(texture, &rect, cairo_image_surface_get_data(surface) + rect.y * stride + rect.x * 4, stride);
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        stats.presented();
        exposed = false;
    }
    MainQueue::shared().setWakeHandler({});
    if (options.frameStats) std::cerr << "tenlines: " << stats.summary() << '\n';
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace ui
