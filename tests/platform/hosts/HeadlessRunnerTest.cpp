// Runs the built program headless, as a script author would, and checks what
// it writes and how it exits.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/graphics/Image.h"
#include "support/TenlinesProcess.h"
#include "support/ToolkitEnvironment.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ui::Color;

// Opened in binary so that PNG bytes arrive unchanged. A file that cannot be opened gives an empty
// string, and dump() then throws when it parses that.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Each test gets an output folder and a home of its own, so no settings of
// the machine's user take part.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    // The folder is only named here and not created; the program has to make it.
    fs::path out() const { return scratch.path() / "out"; }

    // The script goes through a real file, so this also covers reading it by path; runWith() takes
    // a script on standard input instead. `options` follow the fixed arguments.
    test::ProcessResult run(const std::string& script, std::vector<std::string> options = {}) const {
        const fs::path scriptFile = scratch.write("run.script", script);
        std::vector<std::string> arguments{"--headless", "--script", scriptFile.string(), "--out", out().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runWith(arguments);
    }

    test::ProcessResult runWith(const std::vector<std::string>& arguments, const std::string& input = "") const {
        const std::string home = (scratch.path() / "home").string();
        // The folder is made before the program starts, and making it again for a second run in
        // the same test does no harm.
        fs::create_directories(home);
        // The account variables are given here too, so that values set in the environment of
        // whoever runs the tests do not reach the program.
        return test::runTenlines(arguments, input,
                                 {{"HOME", home},
                                  {"XDG_CONFIG_HOME", home},
                                  {"TENLINES_SERVER", ""},
                                  {"TENLINES_USERNAME", ""},
                                  {"TENLINES_PASSWORD", ""}});
    }

    std::shared_ptr<const ui::Image> screenshot(const std::string& name) const {
        return ui::Image::imageWithData(readFile(out() / (name + ".png")));
    }

    nlohmann::json dump(const std::string& name) const {
        return nlohmann::json::parse(readFile(out() / (name + ".json")));
    }

    // Each test object owns its scratch folder, so runs within one test share the output folder
    // and separate tests do not.
    test::ScratchDirectory scratch;
};

// The view with `outlet` anywhere in a dumped tree, or null.
const nlohmann::json* findOutlet(const nlohmann::json& view, const std::string& outlet) {
    // The search goes depth first and returns the first match. The pointer leads into the tree
    // passed in, so callers keep the dump in a variable for as long as they use the result.
    if (view.value("outlet", "") == outlet) return &view;
    for (const auto& subview : view["subviews"])
        if (const auto* found = findOutlet(subview, outlet)) return found;
    return nullptr;
}

double centreX(const nlohmann::json& view) {
    // A frame is x, y, width, height, so the centre is x plus half the width: x 100 and width 175
    // give 187.5.
    return view["frame"][0].get<double>() + view["frame"][2].get<double>() / 2;
}

// Width and height are in pixels, that is the size in points times the scale: 320x568 at scale 2
// is 640x1136, and the default screen, 750x1334 at scale 2, becomes 1125x2001 at scale 3.
struct ScreenshotCase {
    std::vector<std::string> options;
    int width, height;
    double scale;
};

TEST_F(HeadlessRunnerTest, ScreenshotHasTheScreensPixelSize) {
    const Color purple(0.46, 0.43, 0.81, 1);
    for (const ScreenshotCase& c : {ScreenshotCase{{}, 750, 1334, 2}, ScreenshotCase{{"--size", "320x568"}, 640, 1136, 2},
                                    ScreenshotCase{{"--scale", "3"}, 1125, 2001, 3},
                                    ScreenshotCase{{"--size", "320x568", "--scale", "1"}, 320, 568, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The cases all write start.png, so the last one's file is removed; otherwise it could
        // stand in for a screenshot this run failed to write.
        fs::remove_all(out());
        auto result = run("# the first screen\nscreenshot start\n", c.options);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        auto image = screenshot("start");
        ASSERT_TRUE(image) << "no readable start.png";
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        EXPECT_TRUE(image->isOpaque());
        // The top of the round begin button, centred on the screen.
        const double scale = c.scale;
        // 385 is in points and is scaled to pixels, while the width already is in pixels. Scale 2
        // gives (375, 770); at scale 3 the halved width is cut to a whole pixel, giving (562,
        // 1155).
        const int x = c.width / 2, y = static_cast<int>(385 * scale);
        EXPECT_TRUE(test::colorsNear(image->colorAtPixel(x, y), purple)) << image->colorAtPixel(x, y).toString();
        // This point lies up and to the left of the first, at (228, 742) for scale 2. It must not
        // be purple, which shows that the colour belongs to the button's round shape and does not
        // fill the area around it.
        EXPECT_FALSE(test::nearColor(image->colorAtPixel(static_cast<int>(114 * scale), static_cast<int>(371 * scale)),
                                     purple));
    }
}

TEST_F(HeadlessRunnerTest, DumpDescribesTheStartScreen) {
    // `middle` is half the width in points. The default 375 gives 187.5, so a layout that rounds
    // to whole points would fail here.
    struct Case {
        std::vector<std::string> options;
        double width, middle;
    };
    for (const Case& c : {Case{{}, 375, 187.5}, Case{{"--size", "320x568"}, 320, 160}}) {
        SCOPED_TRACE(c.width);
        auto result = run("dump start\n", c.options);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const auto tree = dump("start");
        EXPECT_EQ(tree["screen"]["width"], c.width);
        EXPECT_EQ(tree["stack"], nlohmann::json::array({"ViewController"}));
        EXPECT_EQ(tree["presented"], nlohmann::json::array());
        const auto* button = findOutlet(tree["root"], "beginButton");
        const auto* logo = findOutlet(tree["root"], "logoImageView");
        // findOutlet gives null for a view that is not in the tree, so both are checked before
        // they are dereferenced.
        ASSERT_TRUE(button && logo);
        EXPECT_EQ((*button)["class"], "Button");
        EXPECT_EQ((*button)["title"], "Begin");
        EXPECT_DOUBLE_EQ(centreX(*button), c.middle);
        EXPECT_DOUBLE_EQ(centreX(*logo), c.middle);
        EXPECT_EQ((*logo)["class"], "ImageView");
    }
}

TEST_F(HeadlessRunnerTest, ScriptFromStandardInput) {
    // "-" makes the program read the script from standard input, where runWith() passes the text.
    auto result = runWith({"--headless", "--script", "-", "--out", out().string()}, "screenshot piped\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_TRUE(screenshot("piped"));
}

TEST_F(HeadlessRunnerTest, AScriptWithABadLineRunsNothing) {
    auto result = run("screenshot before\n# comment\nfly away\n");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("script line 3"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(out() / "before.png")) << "the script must be checked before it runs";
}

TEST_F(HeadlessRunnerTest, ANumberOutOfBoundsExitsTwoNamingTheLineAndRunsNothing) {
    // These all read as numbers and fail by their value. nan needs a case of its own, as both nan
    // < low and nan > high are false and a plain range test would let it pass.
    for (const std::string line : {"wait 1e20", "scroll 1e9", "tap-row 1e300 0", "tap 0 nan"}) {
        SCOPED_TRACE(line);
        auto result = run("screenshot before\n" + line + "\n");
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.err.find("script line 2: " + line.substr(0, line.find(' ')) + ": "), std::string::npos)
            << result.err;
        EXPECT_FALSE(fs::exists(out() / "before.png"));
    }
}

TEST_F(HeadlessRunnerTest, BadOptionsExitTwoWithUsage) {
    // The scales 0 and 5 and the size 20x20 are well formed but out of range, while "big" is no
    // size at all. The last two show that --headless and --script are refused without each other.
    const std::vector<std::vector<std::string>> cases{
        {"--headless", "--script", "-", "--scale", "0"}, {"--headless", "--script", "-", "--scale", "5"},
        {"--headless", "--script", "-", "--size", "big"}, {"--headless", "--script", "-", "--size", "20x20"},
        {"--bogus"},                                      {"--headless"},
        {"--script", "-"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const auto& word : arguments) shown += word + " ";
        SCOPED_TRACE(shown);
        // The script on standard input is a good one, so if the options were accepted after all,
        // never.png would give it away.
        auto result = runWith(arguments, "screenshot never\n");
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        EXPECT_NE(result.err.find("usage: tenlines"), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(out() / "never.png"));
    }
}

TEST_F(HeadlessRunnerTest, HelpListsTheOptions) {
    auto result = runWith({"--help"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    for (const std::string option : {"--headless", "--script", "--out", "--resources", "--scale", "--size", "--help"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option << " missing from:\n" << result.out;
}

TEST_F(HeadlessRunnerTest, SharedIsInTheHelpAndStillNamesMissingSettings) {
    auto help = runWith({"--help"});
    EXPECT_EQ(help.exitStatus, 0) << help.err;
    const auto line = help.out.find("--shared");
    ASSERT_NE(line, std::string::npos) << help.out;
    // Cuts out the help for --shared alone, from the flag to the next "--"; the search starts 2
    // further on to skip the flag's own dashes. If no option follows, the length is far too large
    // and substr stops at the end of the text.
    const std::string text = help.out.substr(line, help.out.find("--", line + 2) - line);
    EXPECT_NE(text.find("sketch server"), std::string::npos) << text;
    EXPECT_NE(text.find("TENLINES_SHARED=1"), std::string::npos) << text;

    // Shared mode without an account: the line that says what is missing, one
    // that says the samples show instead, and the start screen as without it.
    auto result = run("screenshot start\n", {"--shared"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("tenlines: missing settings: server, username, password;"), std::string::npos)
        << result.err;
    // The newline in front makes sure that the message starts a line of its own.
    EXPECT_NE(result.err.find("\ntenlines: shared mode needs an account on a sketch server; showing the samples\n"),
              std::string::npos)
        << result.err;
    // Two newlines mean exactly the two lines checked above, so any further message on standard
    // error fails the test.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    EXPECT_TRUE(screenshot("start"));
}

TEST_F(HeadlessRunnerTest, TapTextFindsShownTextOnly) {
    auto found = run("tap-text Begin\nsettle\nscreenshot after\n");
    EXPECT_EQ(found.exitStatus, 0) << found.err;
    EXPECT_TRUE(screenshot("after"));

    auto missing = run("wait 0.1\ntap-text Nothing here\nscreenshot never\n");
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("script line 2"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("Nothing here"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(out() / "never.png")) << "nothing runs after a failed command";
}

// A bad line and a failed command reach standard error with the script's
// control bytes and invalid UTF-8 escaped.
TEST_F(HeadlessRunnerTest, ScriptErrorsShowTheLinesControlBytesEscaped) {
    struct Case {
        std::string script;
        std::string lastLine;
    };
    // The second script holds a zero byte, at which a plain literal would end when made into a
    // std::string; the s suffix keeps the full length. In the results a control byte turns into \x
    // and two hex digits, so \r shows as \x0D, while the invalid byte 0xFF turns into the
    // replacement character U+FFFD, EF BF BD. The first message quotes only the command, which
    // ends at the space before the 1.
    const Case cases[] = {
        {"\x1b]0;PWN\x07\x1b[2J 1\n", "tenlines: script line 1: unknown command \"\\x1B]0;PWN\\x07\\x1B[2J\""},
        {"wait 0\ntap-text a\x1b[1m\rb\0c\xFF\n"s,
         "tenlines: script line 2: tap-text: no visible view shows \"a\\x1B[1m\\x0Db\\x00c\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastLine);
        auto result = run(c.script);
        EXPECT_EQ(result.exitStatus, 2);
        ASSERT_TRUE(result.err.ends_with('\n')) << result.err;
        // Starting at size - 2 skips the newline that ends the text, so this finds the one before
        // the last line: in "a\nbc\n" the search starts at index 3 and finds index 1, and the line
        // begins at 2. Without an earlier newline the whole text is the last line.
        const auto lastStart = result.err.rfind('\n', result.err.size() - 2);
        EXPECT_EQ(result.err.substr(lastStart == std::string::npos ? 0 : lastStart + 1), c.lastLine + "\n");
        // The zero byte is added as a character because it would end the literal if written inside
        // it without the suffix. The newline is left out of the set, as it ends every message.
        EXPECT_EQ(result.err.find_first_of("\x1b\x07\r\xFF"s + '\0'), std::string::npos) << result.err;
    }
}

TEST_F(HeadlessRunnerTest, BeginLeadsToTheFeedWhichLeadsThroughTheSetupToTheTurnAndBack) {
    // Each step that changes the screen is followed by `settle`, since the next command looks for
    // its target on the screen then on top. The three dumps catch the stack on the feed, during
    // the turn and after going back.
    auto result = run("tap-text Begin\nsettle\ndump feed\ntap-outlet newSketchButton\nsettle\ntap-row 1 0\nsettle\n"
                      "tap-text Let's draw!\nsettle\ndump turn\nback\nsettle\ndump back\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const auto feed = dump("feed");
    EXPECT_EQ(feed["stack"], nlohmann::json::array({"FeedTableViewController"})) << "the feed took the start's place";
    // The stack alone would not show this: the old screen's views could still hang in the window's
    // tree.
    EXPECT_EQ(findOutlet(feed["root"], "beginButton"), nullptr) << "the start screen left the window";
    const auto turn = dump("turn");
    // The setup screen was passed on the way here but is not in the stack, so `back` from the turn
    // leads straight to the feed.
    EXPECT_EQ(turn["stack"], nlohmann::json::array({"FeedTableViewController", "WhiteboardViewController"}))
        << "the turn took the setup's place";
    EXPECT_EQ(turn["presented"], nlohmann::json::array());
    const auto back = dump("back");
    EXPECT_EQ(back["stack"], nlohmann::json::array({"FeedTableViewController"}));
    EXPECT_TRUE(findOutlet(back["root"], "newSketchButton"));
}

// The whole loop a player goes round: feed, new sketch, setup, turn,
// finished, home, and the feed again.
TEST_F(HeadlessRunnerTest, TheWholeLoopComesBackToTheFeed) {
    // The drag draws a line through three points before the sketch is submitted, and "Yep!"
    // answers the question that submitting brings up.
    auto result = run("tap-text Begin\nsettle\ntap-outlet newSketchButton\nsettle\ntap-row 1 0\nsettle\n"
                      "tap-text Let's draw!\nsettle\ndrag 60 300 200 320 300 300\nsettle\n"
                      "tap-outlet submitButton\nsettle\ntap-text Yep!\nsettle\ndump finished\n"
                      "tap-outlet homeButton\nsettle\ndump home\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(dump("finished")["stack"],
              nlohmann::json::array({"FeedTableViewController", "WhiteboardViewController",
                                     "FinishedSketchViewController"}));
    const auto home = dump("home");
    // One tap on the home button takes off both screens above the feed, the finished one and the
    // whiteboard.
    EXPECT_EQ(home["stack"], nlohmann::json::array({"FeedTableViewController"}));
    EXPECT_EQ(home["toolbarHidden"], true);
    EXPECT_TRUE(findOutlet(home["root"], "newSketchButton"));
}

// save-picture writes the finished picture into the output folder, named
// after the typed title, and the alert says where.
TEST_F(HeadlessRunnerTest, SavePictureKeepsTheFinishedPictureInTheOutputFolder) {
    // The tap on row 0 of section 0 puts the title into editing, so that `type` has a field to
    // write to; the picture is saved after that, under the new title.
    auto result = run("tap-text Begin\nsettle\ntap-outlet newSketchButton\nsettle\ntap-row 1 0\nsettle\n"
                      "tap-text Let's draw!\nsettle\ndrag 60 300 200 320 300 300\nsettle\n"
                      "tap-outlet submitButton\nsettle\ntap-text Yep!\nsettle\n"
                      "tap-row 0 0\nsettle\ntype Harbour\nsettle\nsave-picture\nsettle\ndump saved\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::vector<fs::path> pictures;
    // Only the start of the file name is known here, so the folder is searched for it. rfind with
    // position 0 can match only at the very start, which makes it a test for the prefix, and
    // saved.json is passed over.
    for (const auto& entry : fs::directory_iterator(out()))
        if (entry.path().filename().string().rfind("Harbour ", 0) == 0) pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    const auto picture = ui::Image::imageWithData(readFile(pictures[0]));
    ASSERT_TRUE(picture) << pictures[0] << " is no PNG";
    EXPECT_GT(picture->pixelWidth(), 0);
    // The line drawn is in it: not every pixel is the same.
    const auto& pixels = picture->pixels();
    // Each pixel is compared with the first one, so reaching the end means a picture of a single
    // colour with no line in it.
    EXPECT_NE(std::find_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p != pixels.front(); }),
              pixels.end());
    const auto saved = dump("saved");
    EXPECT_EQ(saved["presented"], nlohmann::json::array({"AlertController"}));
    const std::string tree = saved["root"].dump();
    // The path is turned into JSON text before the search, so that it has the same quotes and
    // escapes as in the dumped tree; a backslash in it, for one, is doubled in both.
    EXPECT_NE(tree.find(nlohmann::json(pictures[0].string()).dump()), std::string::npos) << "the alert shows the path";
    // `home` is the HOME that runWith() gives the program, so a picture saved to the user's own
    // folder would turn up here.
    EXPECT_FALSE(fs::exists(scratch.path() / "home" / "Pictures")) << "nothing went to the user's pictures";
}

TEST_F(HeadlessRunnerTest, QuitStopsBeforeLaterCommands) {
    // No view shows "Nothing here", so that tap would end the run with status 2 if it were
    // reached; status 0 shows that `quit` came first.
    auto result = run("screenshot first\nquit\ntap-text Nothing here\nscreenshot second\n");
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(fs::exists(out() / "first.png"));
    EXPECT_FALSE(fs::exists(out() / "second.png"));
}

TEST_F(HeadlessRunnerTest, RuntimeFailuresNameTheLine) {
    struct Case {
        std::string script;
        std::string mentions;
    };
    for (const Case& c : {Case{"move 10 10\n", "script line 1"}, Case{"wait 0\nup 1 1\n", "script line 2"},
                          Case{"cancel\n", "script line 1"}, Case{"tap-outlet noSuchOutlet\n", "noSuchOutlet"},
                          Case{"type hello\n", "script line 1"}, Case{"wait 0\nback\n", "no back button"},
                          Case{"wait 0\ntap-row 0 0\n", "script line 2: tap-row: the top screen shows no table or grid"},
                          Case{"scroll -100\n", "no table or grid"}, Case{"pull\n", "no table or grid"},
                          Case{"wait 0\nsave-picture\n", "script line 2: save-picture: the top screen cannot save a picture"}}) {
        auto result = run(c.script);
        EXPECT_EQ(result.exitStatus, 2) << c.script;
        // The script is added to the message because several cases expect the same words, which
        // alone would not tell which one failed.
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << c.script << ": " << result.err;
    }
}

}  // namespace
