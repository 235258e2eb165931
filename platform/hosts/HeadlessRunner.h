#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/hosts/PointerInput.h"

namespace ui {

class CellScrollView;
class VirtualClock;
class View;
struct Script;
struct ScriptCommand;

// Runs a checked script against the application on a virtual clock: touches
// go to the screen's windows, `wait` advances the clock (frame by frame only
// while something is due every frame), screenshots and dumps land in the
// output folder.
class HeadlessRunner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;       // output could not be written
    static constexpr int kExitBadCommand = 2;   // a command could not be carried out
    static constexpr int kExitBusy = 3;         // settle did not come to rest

    HeadlessRunner(std::filesystem::path outDirectory, std::shared_ptr<VirtualClock> clock);

    int run(const Script& script);
    // One line describing why run() failed, safe to print (see
    // escapedForTerminal).
    const std::string& error() const { return error_; }

    // Frames per second of virtual time.
    static constexpr double kFrameInterval = 1.0 / 60;

private:
    int execute(const ScriptCommand& command);
    int fail(const ScriptCommand& command, int status, const std::string& message);
    // A finger event at the clock's time (`screenPoint` in screen points),
    // then a turn of the run loop, as a frame would follow it.
    void touch(void (PointerInput::*event)(Point, double), Point screenPoint);
    void cancelTouch();
    void tapAt(Point screenPoint);
    // Moves the clock on by `seconds` in frames of kFrameInterval, turning
    // the run loop once a frame. A frame in which nothing is due is skipped,
    // so an idle wait costs one turn whatever its length.
    void advance(double seconds);
    // How many frames from now the next one is in which anything is due: 1
    // while something animates or main-queue work waits, else the frame in
    // which the earliest timer fires; infinity when nothing is due.
    double framesToNextDue() const;
    int settle(const ScriptCommand& command);
    // Taps the middle of `view` (named so in a failure) when a finger there
    // reaches it; fails when it is off screen or another view covers it.
    int tapView(const ScriptCommand& command, const View& view, const std::string& named);
    int tapText(const ScriptCommand& command);
    // A view inside a scroll view whose middle is not on show is first
    // scrolled into view.
    int tapOutlet(const ScriptCommand& command);
    int back(const ScriptCommand& command);
    int tapRow(const ScriptCommand& command);
    // Has the top screen save its picture into the output folder, as its
    // own save does into the user's pictures.
    int savePicture(const ScriptCommand& command);
    // A finger goes down on the middle of `view`, moves `dy` points down
    // (up when negative) in small steps and lifts.
    void dragVertically(const View& view, double dy);

    std::filesystem::path outDirectory_;
    std::shared_ptr<VirtualClock> clock_;
    // The finger, with the window's rules for moves and cancels.
    PointerInput finger_;
    std::string error_;
};

}  // namespace ui
