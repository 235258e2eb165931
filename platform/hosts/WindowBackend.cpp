#include "platform/hosts/WindowBackend.h"

#include <SDL.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/hosts/KeyPressDispatch.h"
#include "platform/hosts/SurfacePresenter.h"
#include "platform/hosts/TexturePresenter.h"
#include "platform/hosts/ViewTreeDump.h"
#include "platform/hosts/WindowScale.h"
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

// The refresh rate assumed where the display reports none (Xvfb).
constexpr double kAssumedRefreshRate = 60;

constexpr Uint32 kWindowFlags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;

// Seconds on a steady high-resolution clock, the loop's clock for pacing and
// for --frame-stats.
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool onX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "x11";
}

// Whether presents through `renderer` wait for the display's refresh. SDL
// marks a renderer whose driver cannot sync as syncing all the same and then
// sleeps in its present until a refresh would be due; the GL renderers tell
// the truth through the swap interval, and the software one never syncs.
bool syncsToRefresh(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC) ||
        (info.flags & SDL_RENDERER_SOFTWARE))
        return false;
    if (std::string_view(info.name).starts_with("opengl")) return SDL_GL_GetSwapInterval() != 0;
    return true;
}

// Made at its final size: a renderer takes its output size from the window
// when made and hears of a later change only once the window is shown.
SDL_Window* makeHiddenWindow(int width, int height) {
    return SDL_CreateWindow("Tenlines", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            kWindowFlags | SDL_WINDOW_HIDDEN);
}

struct OpenWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowPresenter> presenter;
};

// A hidden window of `width` x `height` and the way its pixels reach the display: a renderer that
// syncs to the refresh (vsync); else, on X11, the window's framebuffer surface,
// which sends only the changed pixels; else the renderer without vsync.
OpenWindow openWindow(int width, int height, std::string& error) {
    // On X11 the framebuffer surface is the server's shared memory, not a
    // texture behind SDL's back (SDL_FRAMEBUFFER_ACCELERATION overrides).
    if (onX11()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    OpenWindow open;
    open.window = makeHiddenWindow(width, height);
    if (!open.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return open;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(open.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer && syncsToRefresh(renderer)) {
        open.presenter = std::make_unique<TexturePresenter>(renderer, true);
        return open;
    }
    if (onX11()) {
        // A window a renderer was made for may have been remade for it (an
        // OpenGL window); the surface gets a fresh one.
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(open.window);
        open.window = makeHiddenWindow(width, height);
        if (open.window) open.presenter = SurfacePresenter::create(open.window);
        if (open.presenter) return open;
        renderer = open.window ? SDL_CreateRenderer(open.window, -1, 0) : nullptr;
    }
    if (renderer) {
        // Without this SDL would sleep in each present as if it synced.
        SDL_RenderSetVSync(renderer, 0);
        open.presenter = std::make_unique<TexturePresenter>(renderer, false);
        return open;
    }
    error = std::string("cannot show a window: ") + SDL_GetError();
    if (open.window) SDL_DestroyWindow(open.window);
    open.window = nullptr;
    return open;
}

double refreshInterval(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    return 1 / (known ? mode.refresh_rate : kAssumedRefreshRate);
}

// The usable area of the display windows open on, in pixels, given the
// pixels per window coordinate; absent when SDL cannot tell.
std::optional<Size> usablePixels(double pixelsPerCoordinate) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return std::nullopt;
    return Size{usable.w * pixelsPerCoordinate, usable.h * pixelsPerCoordinate};
}

std::string pixelSizeText(Size points, double scale) {
    std::ostringstream text;
    text << std::lround(points.width * scale) << "x" << std::lround(points.height * scale);
    return text.str();
}

// Configures the screen at the scale whose pixels fit the display's usable
// area: `requested`, or lower. Returns that area, if SDL tells it.
std::optional<Size> fitScaleToDisplay(Screen& screen, double requested, double pixelsPerCoordinate) {
    const auto usable = usablePixels(pixelsPerCoordinate);
    const double scale = usable ? scaleFittingArea(screen.bounds().size, requested, *usable) : requested;
    if (scale != screen.scale()) screen.setScale(scale);
    return usable;
}

// The key press an SDL key stands for, for the keys that key commands answer;
// nothing for the others.
std::optional<KeyPress> keyPressOf(const SDL_Keysym& key) {
    KeyPress press;
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) press.key = "return";
    else if (key.sym == SDLK_ESCAPE) press.key = "escape";
    else if (key.sym == SDLK_TAB) press.key = "tab";
    else if ((key.sym >= SDLK_a && key.sym <= SDLK_z) || (key.sym >= SDLK_0 && key.sym <= SDLK_9))
        press.key = std::string(1, static_cast<char>(key.sym));
    else return std::nullopt;
    if (key.mod & KMOD_CTRL) press.modifiers |= KeyModifier::Control;
    if (key.mod & KMOD_SHIFT) press.modifiers |= KeyModifier::Shift;
    if (key.mod & KMOD_ALT) press.modifiers |= KeyModifier::Alt;
    return press;
}

// The run loop's clock, for touch timestamps.
double loopNow() {
    return RunLoop::shared().now();
}

// The size of the screen's backing store, in pixels.
WindowPresenter::PixelSize storePixels() {
    cairo_surface_t* store = Screen::mainScreen().surface();
    return {cairo_image_surface_get_width(store), cairo_image_surface_get_height(store)};
}

// Says on stderr that the screen of `points` did not fit the display's
// `usable` area (pixels) at the `requested` scale and was lowered to `scale`.
void reportLoweredScale(Size points, double requested, double scale, Size usable) {
    std::cerr << "tenlines: the screen at scale " << requested << " (" << pixelSizeText(points, requested)
              << " pixels) does not fit the display's usable area (" << pixelSizeText(usable, 1)
              << " pixels); scale lowered to " << scale << " (" << pixelSizeText(points, scale) << " pixels)\n";
}

// The next event, waiting at most until `until` (secondsNow's clock), or for
// ever when absent. SDL waits in whole milliseconds; the rest is slept.
bool nextEvent(SDL_Event& event, std::optional<double> until) {
    if (!until) return SDL_WaitEvent(&event);
    const double left = *until - secondsNow();
    if (left >= 0.001) return SDL_WaitEventTimeout(&event, static_cast<int>(left * 1000));
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    return SDL_PollEvent(&event);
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
    WindowBackend backend(options);
    if (!backend.open(error)) {
        SDL_Quit();
        return 1;
    }
    backend.loop();
    backend.close();
    SDL_Quit();
    return 0;
}

WindowBackend::WindowBackend(const Options& options) : options_(options) {}

// Set-up and tear-down.

bool WindowBackend::open(std::string& error) {
    // The window is the backing store's size, a store pixel to a pixel. A
    // window coordinate is taken for a pixel, as on X11, until the window
    // tells otherwise.
    Screen& screen = Screen::mainScreen();
    const double requested = screen.scale();
    auto usable = fitScaleToDisplay(screen, requested, 1);
    auto opened = openWindow(storePixels().width, storePixels().height, error);
    if (!opened.window) return false;
    window_ = opened.window;
    presenter_ = std::move(opened.presenter);
    int coordinateWidth = 0;
    SDL_GetWindowSize(window_, &coordinateWidth, nullptr);
    pixelsPerCoordinate_ = static_cast<double>(presenter_->outputSize().width) / coordinateWidth;
    if (pixelsPerCoordinate_ != 1) {
        usable = fitScaleToDisplay(screen, requested, pixelsPerCoordinate_);
        SDL_SetWindowSize(window_, static_cast<int>(std::lround(storePixels().width / pixelsPerCoordinate_)),
                          static_cast<int>(std::lround(storePixels().height / pixelsPerCoordinate_)));
    }
    if (screen.scale() != requested) reportLoweredScale(screen.bounds().size, requested, screen.scale(), *usable);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();

    // Work posted from the worker wakes the loop through the event queue.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    MainQueue::shared().setWakeHandler([wakeEvent] {
        SDL_Event wake{};
        wake.type = wakeEvent;
        SDL_PushEvent(&wake);
    });

    pacer_.emplace(refreshInterval(window_), presenter_->waitsForRefresh());
    if (options_.frameStats) startFrameStats();
    return true;
}

void WindowBackend::close() {
    MainQueue::shared().setWakeHandler({});
    if (stats_) reportFrameStats();
    presenter_.reset();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

// The loop.

void WindowBackend::loop() {
    while (running_) {
        SDL_Event event;
        bool got = nextEvent(event, waitUntil());
        while (got) {
            dispatch(event);
            got = SDL_PollEvent(&event);
        }
        runFrameIfDue();
    }
}

void WindowBackend::dispatch(const SDL_Event& event) {
    // Whatever arrived may have changed something: the next frame must run.
    eventsSinceFrame_ = true;
    switch (event.type) {
    case SDL_QUIT: quit(); break;
    case SDL_MOUSEBUTTONDOWN: mouseButtonDown(event.button); break;
    case SDL_MOUSEMOTION: mouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONUP: mouseButtonUp(event.button); break;
    case SDL_MOUSEWHEEL: mouseWheel(event.wheel); break;
    case SDL_TEXTINPUT: textInput(event.text); break;
    case SDL_KEYDOWN: keyDown(event.key); break;
    case SDL_WINDOWEVENT: windowEvent(event.window); break;
    // The wake event, and what the window does not answer.
    default: break;
    }
}

// The handlers.

void WindowBackend::quit() {
    running_ = false;
}

void WindowBackend::mouseButtonDown(const SDL_MouseButtonEvent& event) {
    if (event.button == SDL_BUTTON_LEFT) pointer_.press(inPoints(event.x, event.y), loopNow());
}

void WindowBackend::mouseMotion(const SDL_MouseMotionEvent& event) {
    takeMotionArrival();
    pointer_.move(inPoints(event.x, event.y), loopNow());
}

void WindowBackend::mouseButtonUp(const SDL_MouseButtonEvent& event) {
    if (event.button == SDL_BUTTON_LEFT) pointer_.release(inPoints(event.x, event.y), loopNow());
}

// The scroll view under the mouse moves; a turn of the wheel away from the
// user shows earlier content.
void WindowBackend::mouseWheel(const SDL_MouseWheelEvent& event) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const Point point = inPoints(x, y);
    auto window = Screen::mainScreen().windowForTouchAt(point);
    if (!window) return;
    const double flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    window->sendScrollWheel(window->convertPointFromScreen(point),
                            {flip * event.x * kWheelStep, -flip * event.y * kWheelStep});
}

void WindowBackend::keyDown(const SDL_KeyboardEvent& event) {
    if (event.keysym.sym == SDLK_BACKSPACE) {
        if (auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder()))
            input->deleteBackward();
    } else if (auto press = keyPressOf(event.keysym)) {
        dispatchKeyPress(*press);
    }
}

void WindowBackend::textInput(const SDL_TextInputEvent& event) {
    if (auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder()))
        input->insertText(event.text);
}

void WindowBackend::windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: exposed_ = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (event.data1 > 0 && event.data2 > 0) windowResized(event.data1, event.data2);
        break;
    // The finger cannot stay down on a window that lost the pointer.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_LEAVE: pointer_.cancel(loopNow()); break;
    default: break;
    }
}

// The screen takes the window's size in points at its scale (points stay
// points), so the store is the window's size again, and the windows follow it.
void WindowBackend::windowResized(int width, int height) {
    const Point size = inPoints(width, height);
    Screen::mainScreen().resize({size.x, size.y});
    exposed_ = true;
}

// Frame pacing.

std::optional<double> WindowBackend::waitUntil() const {
    // Until the next frame may start while something changes, else until the
    // next timer, else until an event arrives.
    const bool forInput = exposed_ || eventsSinceFrame_;
    if (forInput || !RunLoop::shared().isIdle()) return pacer_->nextFrameStart(forInput);
    if (const double fire = RunLoop::shared().nextTimerFireTime(); fire >= 0)
        return secondsNow() + std::max(0.0, fire - loopNow());
    return std::nullopt;
}

void WindowBackend::runFrameIfDue() {
    const double frameStart = secondsNow();
    if (frameStart < pacer_->nextFrameStart(exposed_ || eventsSinceFrame_)) return;
    pacer_->frameRan(frameStart);
    eventsSinceFrame_ = false;
    RunLoop::shared().runOnce();
    const auto repainted = Screen::mainScreen().takeRepaintedPixels();
    if (repainted.empty() && !exposed_) {
        if (stats_) stats_->frameShowedNothing();
        return;
    }
    const auto store = storePixels();
    present(exposed_ ? std::vector<Screen::PixelRect>{{0, 0, store.width, store.height}} : repainted, frameStart);
}

void WindowBackend::present(const std::vector<Screen::PixelRect>& changed, double frameStart) {
    presenter_->upload(Screen::mainScreen().surface(), changed);
    const double presentCalled = secondsNow();
    presenter_->present();
    const double presentReturned = secondsNow();
    pacer_->framePresented(frameStart, presentCalled, presentReturned);
    if (stats_) stats_->presented(presentReturned);
    exposed_ = false;
}

// Statistics.

// SDL stamps an event in whole milliseconds as it takes it from the display
// connection and then calls the queue's watches; the watch reads the
// high-resolution clock at that moment. Only the interface thread takes
// events from the display, so only it adds motion events.
int WindowBackend::MotionArrivals::watch(void* arrivals, SDL_Event* event) {
    if (event->type == SDL_MOUSEMOTION) static_cast<MotionArrivals*>(arrivals)->times.push_back(secondsNow());
    return 0;
}

double WindowBackend::MotionArrivals::take() {
    if (times.empty()) return secondsNow();
    const double time = times.front();
    times.pop_front();
    return time;
}

void WindowBackend::startFrameStats() {
    stats_.emplace();
    SDL_AddEventWatch(MotionArrivals::watch, &arrivals_);
}

// Before the motion is given to the touch: a move counts while the finger is
// down.
void WindowBackend::takeMotionArrival() {
    if (!stats_) return;
    const double arrival = arrivals_.take();
    if (pointer_.isPressed()) stats_->moveArrived(arrival);
}

void WindowBackend::reportFrameStats() {
    SDL_DelEventWatch(MotionArrivals::watch, &arrivals_);
    const auto output = presenter_->outputSize();
    std::cerr << "tenlines: window " << output.width << "x" << output.height << " pixels at scale "
              << Screen::mainScreen().scale() << " through " << presenter_->description() << ", paced at "
              << std::lround(1 / pacer_->refreshInterval()) << " Hz; " << stats_->summary() << '\n';
}

Point WindowBackend::inPoints(int x, int y) const {
    const double pointsPerCoordinate = pixelsPerCoordinate_ / Screen::mainScreen().scale();
    return Point{x * pointsPerCoordinate, y * pointsPerCoordinate};
}

}  // namespace ui
