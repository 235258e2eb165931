// The command line as ApplicationMain parses it, in this process.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hosts/Application.h"

namespace {

// Parses `arguments` after the program name, with the shipped resources.
int parse(std::vector<std::string> arguments, ui::ApplicationOptions& options) {
    // The program name has to come first, as in a real argv, and the resources option goes in with
    // it so that each test lists just the words it is about.
    arguments.insert(arguments.begin(), {"tenlines", "--resources", TENLINES_RESOURCES});
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, so they are collected after the insert,
    // which may move those strings.
    for (auto& argument : arguments) argv.push_back(argument.data());
    // The closing null matches what main receives and is not counted: {"--shared"} gives an argc
    // of 4 and an argv of 5 entries.
    argv.push_back(nullptr);
    return ui::parseApplicationOptions(static_cast<int>(arguments.size()), argv.data(), options);
}

TEST(ApplicationOptions, SharedIsOnOnlyWithItsFlag) {
    struct Case {
        std::vector<std::string> arguments;
        bool shared, headless, frameStats;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{"--shared"}, true, false, false},
        {{"--frame-stats"}, false, false, true},
        {{"--shared", "--frame-stats"}, true, false, true},
        {{"--headless", "--script", "-", "--shared"}, true, true, false},
        {{"--headless", "--script", "-"}, false, true, false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& word : c.arguments) shown += word + " ";
        SCOPED_TRACE(shown);
        ui::ApplicationOptions options;
        // -1 stands for options that were accepted; the usage error in the next test gives 2.
        EXPECT_EQ(parse(c.arguments, options), -1);
        EXPECT_EQ(options.shared, c.shared);
        EXPECT_EQ(options.headless, c.headless);
        EXPECT_EQ(options.frameStats, c.frameStats);
    }
}

TEST(ApplicationOptions, SharedTakesNoValue) {
    ui::ApplicationOptions options;
    testing::internal::CaptureStderr();
    // The flag itself is complete, so "maybe" is left over as a word of its own and is refused.
    const int status = parse({"--shared", "maybe"}, options);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("usage: tenlines"), std::string::npos) << err;
    EXPECT_NE(err.find("[--shared]"), std::string::npos) << err;
}

}  // namespace
