// A fast drag on the turn screen's canvas of the built tenlines in a window
// on a virtual X display (Xvfb, driven by xdotool as the window tests do),
// at scales 2 and 3, the pointer moving every 8 ms (a common mouse) and every
// 1 ms (a dense stream), and at scale 2 every 20 ms, more slowly than the
// display refreshes. Prints the program's own --frame-stats figures, the
// median and the slowest time from a finger move to the present that shows
// it, each also as a ratio to one refresh interval of a 60 Hz display, the
// rate Xvfb's window is paced at. Skips, saying so, where Xvfb, xdotool or
// ImageMagick's import is missing.
//
//   build/bench/bench_window_drag [tenlines program, default the built one]
#include <signal.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "support/TenlinesWindow.h"
#include "support/ToolkitEnvironment.h"
#include "support/TurnLayout.h"
#include "support/VirtualDisplay.h"

namespace {

constexpr double kRefreshMilliseconds = 1000.0 / 60;
constexpr int kMoves = 300;

struct DragCase {
    double scale;
    int millisecondsBetweenMoves;
};

// xdotool's words for a zigzag over the canvas, button held: rows 20 points
// apart, a move every 4 points along a row.
std::vector<std::string> dragWords(const test::TenlinesWindow& window, const test::TurnLayout& layout,
                                   int millisecondsBetweenMoves) {
    const double left = 40, right = 335, top = layout.canvasOrigin.y + 80;
    std::vector<std::string> words = window.moveWords({left, top});
    words.insert(words.end(), {"mousedown", "1"});
    const std::string pause = std::to_string(millisecondsBetweenMoves / 1000.0);
    double x = left, y = top, step = 4;
    for (int move = 0; move < kMoves; ++move) {
        x += step;
        if (x > right || x < left) {
            step = -step;
            x += 2 * step;
            y += 20;
        }
        const auto moveTo = window.moveWords({x, y});
        words.insert(words.end(), moveTo.begin(), moveTo.end());
        words.insert(words.end(), {"sleep", pause});
    }
    words.insert(words.end(), {"mouseup", "1"});
    return words;
}

// Runs one drag; false when the window or the figures did not come.
bool runCase(const test::VirtualDisplay& display, const test::TurnLayout& layout, const std::string& program,
             const DragCase& drag) {
    char scale[16];
    std::snprintf(scale, sizeof scale, "%g", drag.scale);
    test::TenlinesWindow window(display, {"--frame-stats", "--scale", scale}, 375, program);
    std::string problem = window.problem();
    if (problem.empty()) problem = window.openFeed(layout);
    if (problem.empty()) problem = window.openTurnScreen(layout);
    if (!problem.empty()) {
        std::fprintf(stderr, "bench_window_drag: scale %s: %s\n", scale, problem.c_str());
        return false;
    }
    const auto size = window.pixelSize();
    if (!window.xdotool(dragWords(window, layout, drag.millisecondsBetweenMoves))) {
        std::fprintf(stderr, "bench_window_drag: xdotool could not drag\n");
        return false;
    }
    window.grabAtRest();
    window.process().signal(SIGTERM);
    window.process().wait();
    const std::string err = window.process().err();
    std::smatch found;
    if (!std::regex_search(err, found, std::regex(R"(median ([0-9.]+) ms, slowest ([0-9.]+) ms over ([0-9]+))"))) {
        std::fprintf(stderr, "bench_window_drag: no move figures in: %s\n", err.c_str());
        return false;
    }
    const double median = std::stod(found[1]), slowest = std::stod(found[2]);
    std::printf("scale %s, a move every %d ms: window %dx%d px, %s of %d moves shown; move to present median %.1f ms "
                "(%.2f refreshes), slowest %.1f ms (%.2f refreshes)\n",
                scale, drag.millisecondsBetweenMoves, size ? size->width : 0, size ? size->height : 0,
                found[3].str().c_str(), kMoves, median, median / kRefreshMilliseconds, slowest,
                slowest / kRefreshMilliseconds);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : TENLINES_BINARY;
    // Room for the screen at scale 3, 1125 x 2001 pixels.
    test::VirtualDisplay display(1200, 2100);
    if (!display.problem().empty()) {
        std::printf("bench_window_drag: SKIPPED: %s\n", display.problem().c_str());
        return 0;
    }
    test::ToolkitEnvironment::setUp();
    const auto layout = test::layOutTurn();
    std::printf("refresh interval: %.1f ms (60 Hz, declared: Xvfb reports no rate)\n", kRefreshMilliseconds);
    bool ok = true;
    for (const DragCase drag : {DragCase{2, 8}, DragCase{3, 8}, DragCase{2, 1}, DragCase{3, 1}, DragCase{2, 20}})
        ok = runCase(display, layout, program, drag) && ok;
    return ok ? 0 : 1;
}
