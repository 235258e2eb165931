#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/hosts/FramePacer.h"
#include "platform/hosts/FrameStats.h"
#include "platform/hosts/PointerInput.h"
#include "platform/hosts/WindowPresenter.h"
#include "platform/views/Screen.h"

struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseWheelEvent;
struct SDL_TextInputEvent;
struct SDL_WindowEvent;
union SDL_Event;

namespace ui {

// Runs the application in a desktop window of the screen's backing store,
// pixel for pixel (points times the scale, the scale lowered where that does
// not fit the display): the mouse is the finger, the keyboard types (Escape leaves a popover, or
// an alert by its cancel action), the window shows the screen's backing
// store, and the run loop runs on real time until the window is closed.
class WindowBackend {
public:
    // Returned, with `error` set, when there is no display to open a window on.
    static constexpr int kExitNoDisplay = 2;

    struct Options {
        // On the way out, print the number of frames presented and the median
        // and slowest time from a finger move to its present (--frame-stats).
        bool frameStats = false;
    };

    // Runs until the window is closed and returns the exit status (0); sets
    // `error` when the window cannot be opened.
    static int run(const Options& options, std::string& error);

private:
    // When each motion event arrived, on the loop's high-resolution clock,
    // oldest first (--frame-stats). An event watch adds them as SDL takes
    // them from the display connection.
    struct MotionArrivals {
        std::deque<double> times;

        // An SDL event watch; `arrivals` is the MotionArrivals.
        static int watch(void* arrivals, SDL_Event* event);
        // The arrival of the motion event the loop takes now.
        double take();
    };

    explicit WindowBackend(const Options& options);
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // Set-up and tear-down, between SDL_Init and SDL_Quit. open() fits the
    // screen's scale to the display, opens the window at the backing store's
    // size and shows it, and readies input, wakes, pacing and statistics; it
    // returns false, with `error` set, when no window opens. close() undoes
    // what open() did.
    bool open(std::string& error);
    void close();

    // The loop: waits for an event or the frame deadline, dispatches every
    // event waiting, then runs a frame when one is due, until quit.
    void loop();
    void dispatch(const SDL_Event& event);

    // One handler per kind of event. Event coordinates are SDL's window
    // coordinates (see inPoints).
    // The window was closed (SDL sends a quit when the last window closes,
    // after the window's close event, which needs no answer), or SIGINT or
    // SIGTERM came: the loop ends after the events waiting and a frame if due.
    void quit();
    void mouseButtonDown(const SDL_MouseButtonEvent& event);
    void mouseMotion(const SDL_MouseMotionEvent& event);
    void mouseButtonUp(const SDL_MouseButtonEvent& event);
    // At the mouse's position, which the event does not carry.
    void mouseWheel(const SDL_MouseWheelEvent& event);
    void keyDown(const SDL_KeyboardEvent& event);
    void textInput(const SDL_TextInputEvent& event);
    // Expose, resize, and focus or pointer lost.
    void windowEvent(const SDL_WindowEvent& event);
    // The user resized the window to `width` x `height` window coordinates.
    void windowResized(int width, int height);

    // Frame pacing. Until when the loop waits for events, in seconds on the
    // loop's high-resolution clock: the next frame's start while anything
    // changes, else the next timer; absent to wait for ever.
    std::optional<double> waitUntil() const;
    // Runs a frame when the pacer says one may start now: a turn of the run
    // loop, then the repainted pixels (all of them after an expose) to the
    // window.
    void runFrameIfDue();
    // Uploads `changed` (store pixels) and presents; `frameStart` is when the
    // frame started, for the pacer.
    void present(const std::vector<Screen::PixelRect>& changed, double frameStart);

    // Statistics (--frame-stats): a move's arrival is counted as the loop
    // takes it, and close() prints the summary.
    void startFrameStats();
    void takeMotionArrival();
    void reportFrameStats();

    // A position in window coordinates, in screen points.
    Point inPoints(int x, int y) const;

    Options options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowPresenter> presenter_;
    // Window coordinates (mouse positions, sizes) times this are pixels; more
    // than 1 on a high-density display that scales windows.
    double pixelsPerCoordinate_ = 1;
    PointerInput pointer_;
    // Made by open(), for the window's display.
    std::optional<FramePacer> pacer_;
    // Only with --frame-stats.
    std::optional<FrameStats> stats_;
    MotionArrivals arrivals_;
    bool running_ = true;
    // The window must be shown whole at the next frame.
    bool exposed_ = true;
    // Something arrived since the last frame: the next one must run.
    bool eventsSinceFrame_ = false;
};

}  // namespace ui
