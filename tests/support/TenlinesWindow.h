#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "support/ChildProcess.h"
#include "support/ScratchDirectory.h"
#include "support/TurnLayout.h"

namespace ui {
class Image;
}

namespace test {

class VirtualDisplay;

// The built tenlines in a window on a virtual display, with no settings and
// no server: xdotool moves the mouse, ImageMagick's import shows what the
// window shows. Positions are in the screen's points; the window's pixels
// per point are read from its width when it first shows, so the same calls
// work whatever scale the window shows the screen at.
class TenlinesWindow {
public:
    struct PixelSize {
        int width = 0, height = 0;
    };
    static constexpr ui::Color kPurple{0.46, 0.43, 0.81, 1};

    // Starts `program` with `arguments` on `display` and waits for its window.
    // `screenWidth` is the width of the screen in points.
    TenlinesWindow(const VirtualDisplay& display, const std::vector<std::string>& arguments, double screenWidth = 375,
                   const std::string& program = TENLINES_BINARY);

    // Why the window never showed; empty when it did.
    const std::string& problem() const { return problem_; }
    ChildProcess& process() { return *process_; }
    const std::string& id() const { return id_; }
    // The window's size in pixels as X has it now.
    std::optional<PixelSize> pixelSize() const;
    double pixelsPerPoint() const { return pixelsPerPoint_; }

    // Runs xdotool with `arguments`; whether it succeeded.
    bool xdotool(const std::vector<std::string>& arguments) const;
    // xdotool's words for moving the mouse to `p` (points) in the window, to
    // put in a chain of commands.
    std::vector<std::string> moveWords(ui::Point p) const;
    bool moveTo(ui::Point p) const;
    bool click(ui::Point p) const;

    // What the window shows now, in its pixels.
    std::shared_ptr<const ui::Image> grab();
    // What the window shows once two grabs in a row agree: nothing moves.
    std::shared_ptr<const ui::Image> grabAtRest();
    // Whether the window shows about `color` at `p` (points).
    bool shows(ui::Point p, const ui::Color& color, double tolerance = 0.06);
    // The toolbar's left end, where no item sits, shows the bars' colour.
    bool showsToolbar(const TurnLayout& layout);

    // Waits for the start screen, taps Begin and waits for the feed: its new
    // sketch button has the begin button's colour, and the begin button's
    // place shows a sketch card by then. Empty, or what did not show.
    std::string openFeed(const TurnLayout& layout);
    // From the feed, the new sketch button, the first friend and "Let's
    // draw!", as a player goes. Empty, or what did not show.
    std::string openTurnScreen(const TurnLayout& layout);

private:
    const VirtualDisplay& display_;
    ScratchDirectory config_, grabs_;
    std::unique_ptr<ChildProcess> process_;
    std::string id_, problem_;
    double pixelsPerPoint_ = 1;
    int grabCount_ = 0;
};

}  // namespace test
