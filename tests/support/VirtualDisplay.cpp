/*
 * Starts an X server of its own and runs client programs against it. The constructor stops at the
 * first step that fails and leaves the reason in problem_. As name_ is set before the server
 * starts, only an empty problem() tells that run() has a display.
 */
#include "support/VirtualDisplay.h"

#include <filesystem>

#include "support/Eventually.h"

namespace test {

namespace fs = std::filesystem;

VirtualDisplay::VirtualDisplay(int width, int height) {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (!ChildProcess::find(tool)) {
            problem_ = std::string(tool) + " is not installed (scripts/test installs it)";
            return;
        }
    // A lock file or a socket marks a number as taken: if 90 has either, 91 is tried, up to 139.
    for (int number = 90; number < 140 && name_.empty(); ++number)
        if (!fs::exists("/tmp/.X" + std::to_string(number) + "-lock") &&
            !fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
            name_ = ":" + std::to_string(number);
    if (name_.empty()) {
        problem_ = "no free X display number";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = std::make_unique<ChildProcess>("Xvfb", std::vector<std::string>{name_, "-screen", "0", screen, "-nolisten", "tcp"});
    // Dropping the colon turns ":90" into the socket path's "X90".
    const fs::path socket = "/tmp/.X11-unix/X" + name_.substr(1);
    if (!server_->started() || !eventually([&] { return fs::exists(socket); }))
        problem_ = "Xvfb could not start a virtual display: " + server_->err();
}

std::pair<int, std::string> VirtualDisplay::run(const std::string& tool, const std::vector<std::string>& arguments) const {
    ChildProcess client(tool, arguments, "", {{"DISPLAY", name_}});
    const int status = client.wait(std::chrono::seconds(30)).value_or(-1);
    return {status, client.out()};
}

}  // namespace test
