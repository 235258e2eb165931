// The program opening its window module without a display to show it on:
// the module loads (every symbol it takes from the program bound at once)
// and the backend inside it refuses in one line. The window itself is
// driven in tests/window.
#include <string>

#include <gtest/gtest.h>

#include "support/ScratchDirectory.h"
#include "support/TenlinesProcess.h"

namespace {

TEST(WindowModuleTest, WithoutADisplayTheWindowRefusesInOneLine) {
    test::ScratchDirectory home;
    auto result = test::runTenlines({}, "",
                                    {{"DISPLAY", ""},
                                     {"WAYLAND_DISPLAY", ""},
                                     {"HOME", home.path().string()},
                                     {"XDG_CONFIG_HOME", home.path().string()},
                                     {"TENLINES_SERVER", ""},
                                     {"TENLINES_USERNAME", ""},
                                     {"TENLINES_PASSWORD", ""}});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("tenlines: no display to open a window on; use --headless --script FILE\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("window module"), std::string::npos) << result.err;
}

}  // namespace
