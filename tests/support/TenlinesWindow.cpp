/*
 * Starts the program on a virtual display and drives it from outside, through xdotool and
 * ImageMagick's import. The constructor finds the window's id and its pixels per point, and the
 * mouse and picture methods build on both, so a caller checks problem() before using them. Screen
 * changes are noticed by sampling the colour of single points in fresh grabs. openFeed comes first
 * and openTurnScreen goes on from the feed it leaves showing.
 */
#include "support/TenlinesWindow.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/graphics/Image.h"
#include "support/Eventually.h"
#include "support/ToolkitEnvironment.h"
#include "support/VirtualDisplay.h"

namespace test {

namespace {
// Where the start screen's round Begin button lies, in points.
constexpr ui::Point kBeginButton{187, 445};
}  // namespace

// Each failure leaves its reason in problem_ and returns early, so the object exists even without
// a window; pixelsPerPoint_ then keeps its initial 1.
TenlinesWindow::TenlinesWindow(const VirtualDisplay& display, const std::vector<std::string>& arguments,
                               double screenWidth, const std::string& program)
    : display_(display) {
    // The scratch configuration directory keeps the settings of whoever runs the tests out of the
    // program.
    process_ = std::make_unique<ChildProcess>(program, arguments, "",
                                              std::map<std::string, std::string>{{"DISPLAY", display.name()},
                                                                                 {"XDG_CONFIG_HOME", config_.path().string()},
                                                                                 {"TENLINES_SERVER", ""},
                                                                                 {"TENLINES_USERNAME", ""},
                                                                                 {"TENLINES_PASSWORD", ""}});
    if (!process_->started()) {
        problem_ = program + " did not start";
        return;
    }
    // Only a mapped window: the program may make others it never shows.
    const bool found = eventually([&] {
        auto search = display_.run("xdotool", {"search", "--onlyvisible", "--name", "^Tenlines$"});
        // xdotool prints one id per line and the first is taken: "123\n456\n" gives "123". Without
        // a newline, find returns npos and substr keeps the whole text.
        id_ = search.first == 0 ? search.second.substr(0, search.second.find('\n')) : "";
        // A program that has already exited will not show a window, so its end stops the wait
        // early. The zero timeout only polls.
        return !id_.empty() || process_->wait(std::chrono::milliseconds(0)).has_value();
    });
    // The wait also succeeds when the program exits, so found alone does not prove that there is a
    // window; the id must be checked too.
    if (!found || id_.empty()) {
        problem_ = "the window never showed: " + process_->err();
        return;
    }
    std::optional<PixelSize> size;
    if (!eventually([&] { return (size = pixelSize()).has_value(); }, 5)) {
        problem_ = "xdotool cannot tell the window's size";
        return;
    }
    // A window 750 pixels wide showing a 375 point screen gives 2. screenWidth is a double, so the
    // division keeps fractions.
    pixelsPerPoint_ = size->width / screenWidth;
}

std::optional<TenlinesWindow::PixelSize> TenlinesWindow::pixelSize() const {
    // With --shell the answer comes as KEY=value lines, such as WIDTH=750, and the value starts
    // right after the equals sign.
    const auto [status, out] = display_.run("xdotool", {"getwindowgeometry", "--shell", id_});
    if (status != 0) return std::nullopt;
    PixelSize size;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("WIDTH=")) size.width = std::stoi(line.substr(6));
        if (line.starts_with("HEIGHT=")) size.height = std::stoi(line.substr(7));
    }
    // A missing line leaves its field at 0, so incomplete output is refused here too, and the
    // constructor's division never sees a size of zero.
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

bool TenlinesWindow::xdotool(const std::vector<std::string>& arguments) const {
    return display_.run("xdotool", arguments).first == 0;
}

std::vector<std::string> TenlinesWindow::moveWords(ui::Point p) const {
    // --window makes the coordinates relative to the window's corner. Rounding down picks the
    // pixel that holds the point: x 187 at 1.5 pixels per point is 280.5 and becomes 280.
    return {"mousemove", "--window", id_, std::to_string(static_cast<int>(std::floor(p.x * pixelsPerPoint_))),
            std::to_string(static_cast<int>(std::floor(p.y * pixelsPerPoint_)))};
}

bool TenlinesWindow::moveTo(ui::Point p) const { return xdotool(moveWords(p)); }

// The click command has no position of its own and acts where the pointer is, so it is skipped
// when the move failed.
bool TenlinesWindow::click(ui::Point p) const { return moveTo(p) && xdotool({"click", "1"}); }

std::shared_ptr<const ui::Image> TenlinesWindow::grab() {
    const auto file = grabs_.path() / ("grab" + std::to_string(grabCount_++) + ".png");
    if (display_.run("import", {"-window", id_, file.string()}).first != 0) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return ui::Image::imageWithData(bytes);
}

std::shared_ptr<const ui::Image> TenlinesWindow::grabAtRest() {
    std::shared_ptr<const ui::Image> previous = grab(), current;
    eventually([&] {
        current = grab();
        // A failed grab is null and never counts as agreement. Since previous moves on each time,
        // only neighbouring grabs are compared: A, B, B ends the wait at the third.
        const bool same = previous && current && previous->pixels() == current->pixels();
        previous = current;
        return same;
    });
    return current;
}

bool TenlinesWindow::shows(ui::Point p, const ui::Color& color, double tolerance) {
    auto picture = grab();
    // This is the same rounding as in moveWords, so the pixel tested is the one a click at p would
    // hit. A failed grab counts as not showing the colour.
    return picture && nearColor(picture->colorAtPixel(static_cast<int>(std::floor(p.x * pixelsPerPoint_)),
                                                      static_cast<int>(std::floor(p.y * pixelsPerPoint_))),
                                color, tolerance);
}

bool TenlinesWindow::showsToolbar(const TurnLayout& layout) {
    return shows({layout.toolbar.minX() + 4, layout.toolbar.midY()}, kPurple);
}

std::string TenlinesWindow::openFeed(const TurnLayout& layout) {
    if (!eventually([&] { return shows(kBeginButton, kPurple); })) return "the start screen never showed";
    click(kBeginButton);
    // Each call of shows takes its own grab, so the two conditions are checked on successive
    // pictures, not on one.
    if (!eventually([&] { return shows(layout.newSketchButton.center(), kPurple) && !shows(kBeginButton, kPurple); }))
        return "the feed never showed";
    return "";
}

std::string TenlinesWindow::openTurnScreen(const TurnLayout& layout) {
    click(layout.newSketchButton.center());
    // A friend chosen on the session setup brings up the toolbar that starts the turn.
    if (!grabAtRest()) return "the session setup never came to rest";
    click(layout.firstFriendRow.center());
    if (!eventually([&] { return showsToolbar(layout); })) return "choosing a friend did not show the toolbar";
    if (!grabAtRest()) return "the session setup never came to rest with its toolbar";
    click(layout.letsDrawButton.center());
    if (!eventually([&] { return shows(layout.undoButton.center(), kPurple); })) return "the turn screen never showed";
    return "";
}

}  // namespace test
