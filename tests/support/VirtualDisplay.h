#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"

namespace test {

// A virtual X display of its own (Xvfb, on the first free display number)
// with a screen of a given size in pixels, for a test or a bench that runs
// the real program in a window. Needs Xvfb, xdotool and ImageMagick's import.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Why there is no display (a tool missing, no free number, Xvfb did not
    // start); empty when it is up.
    const std::string& problem() const { return problem_; }
    // Its name for DISPLAY, ":90".
    const std::string& name() const { return name_; }

    // Runs an X client on the display: its exit status (-1 when it did not
    // end within 30 s) and its standard output.
    std::pair<int, std::string> run(const std::string& tool, const std::vector<std::string>& arguments) const;

private:
    std::string name_, problem_;
    std::unique_ptr<ChildProcess> server_;
};

}  // namespace test
