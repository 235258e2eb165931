/*
 * Checks Script::parse and holds the README's list of commands against the parser's. Two tables of
 * scripts each feed one parameterized test: a good script must yield the expected commands with
 * their line numbers, a bad one must yield no script and a one-line error that starts with the
 * line at fault. Another test fixes how control bytes and invalid UTF-8 are escaped in that error.
 * The last one reads the README's script table and compares it with Script::commandNames in both
 * directions. The tests share no state.
 */
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hosts/Script.h"

namespace {

using namespace std::string_literals;
using ui::Script;
using ui::ScriptCommand;

// What one parsed command must hold. A command carries its arguments either in `numbers` or in
// `text`, and the part it does not use stays empty.
struct Expected {
    // Counted from 1, with blank lines and comments included.
    int line;
    std::string name;
    std::vector<double> numbers;
    std::string text;
};

struct GoodCase {
    // Also becomes the suffix of the test's name, so it must be unique in its table and made of
    // letters and digits.
    std::string name;
    std::string script;
    std::vector<Expected> commands;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of a dump of
// the struct.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class ScriptParseGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ScriptParseGoodTest, ParsesEveryCommand) {
    // Shows up in the failure message below if parse refuses a script without writing an error.
    std::string error = "untouched";
    auto script = Script::parse(GetParam().script, error);
    ASSERT_TRUE(script) << error;
    // Stops on a mismatch, because the loop runs to the expected count and indexes the parsed
    // commands with it.
    ASSERT_EQ(script->commands.size(), GetParam().commands.size());
    for (std::size_t i = 0; i < GetParam().commands.size(); ++i) {
        const ScriptCommand& got = script->commands[i];
        const Expected& want = GetParam().commands[i];
        SCOPED_TRACE(testing::Message() << "command " << i << " (" << want.name << ")");
        EXPECT_EQ(got.line, want.line);
        EXPECT_EQ(got.name, want.name);
        // Compared exactly, which works because the numbers in the table, such as 20.5 and 0.5,
        // have exact binary values.
        EXPECT_EQ(got.numbers, want.numbers);
        EXPECT_EQ(got.text, want.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptParseGoodTest,
    ::testing::Values(
        GoodCase{"Empty", "", {}},
        GoodCase{"OnlyCommentsAndBlankLines", "# a comment\n\n   \n\t# indented comment\n", {}},
        GoodCase{"Tap", "tap 10 20.5\n", {{1, "tap", {10, 20.5}, ""}}},
        GoodCase{"CommentsAndBlankLinesCountAsLines",
                 "# start\n\nscreenshot start\n  # again\n\ttap 1 2\n",
                 {{3, "screenshot", {}, "start"}, {5, "tap", {1, 2}, ""}}},
        GoodCase{"DragWithThreePoints", "drag 10 20 30 40 50 60", {{1, "drag", {10, 20, 30, 40, 50, 60}, ""}}},
        GoodCase{"TapTextWithSpaces", "tap-text Nothing here  \n", {{1, "tap-text", {}, "Nothing here"}}},
        GoodCase{"Keys", "key ctrl+z\nkey return\nkey escape\nkey tab\n",
                 {{1, "key", {}, "ctrl+z"}, {2, "key", {}, "return"}, {3, "key", {}, "escape"}, {4, "key", {}, "tab"}}},
        GoodCase{"TextKeepsInnerSpacing", "type a  b\tc", {{1, "type", {}, "a  b\tc"}}},
        GoodCase{"WindowsLineEndings", "wait 0.5\r\nquit\r\n", {{1, "wait", {0.5}, ""}, {2, "quit", {}, ""}}},
        GoodCase{"ExtraSpacesBetweenNumbers", "down   3    -4\nmove 5 6\nup 7 8\ncancel",
                 {{1, "down", {3, -4}, ""}, {2, "move", {5, 6}, ""}, {3, "up", {7, 8}, ""}, {4, "cancel", {}, ""}}},
        GoodCase{"NamesAndCounts", "dump after-login.v2\ntap-outlet beginButton\ntap-row 0 3\nscroll -120\nsettle\nwait 0",
                 {{1, "dump", {}, "after-login.v2"},
                  {2, "tap-outlet", {}, "beginButton"},
                  {3, "tap-row", {0, 3}, ""},
                  {4, "scroll", {-120}, ""},
                  {5, "settle", {}, ""},
                  {6, "wait", {0}, ""}}},
        GoodCase{"NoArgumentCommands", "back\npull\nsave-picture\nquit",
                 {{1, "back", {}, ""}, {2, "pull", {}, ""}, {3, "save-picture", {}, ""}, {4, "quit", {}, ""}}},
        GoodCase{"NumbersAtTheirLimits",
                 "tap -100000 100000\ndrag 0 0 1e5 -1e5\ntap-row 2147483647 0\nscroll -100000\nwait 3600",
                 {{1, "tap", {-100000, 100000}, ""},
                  {2, "drag", {0, 0, 100000, -100000}, ""},
                  {3, "tap-row", {2147483647, 0}, ""},
                  {4, "scroll", {-100000}, ""},
                  {5, "wait", {3600}, ""}}}),
    [](const auto& info) { return info.param.name; });

struct BadCase {
    std::string name;
    std::string script;
    int line;
    // A piece of text the error must contain: the command, or the refused number with its bounds
    // where the wording matters.
    std::string mentions;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ScriptParseBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ScriptParseBadTest, RefusesTheScriptNamingTheLine) {
    // Starts empty, so whatever the checks below find was written by parse.
    std::string error;
    auto script = Script::parse(GetParam().script, error);
    EXPECT_FALSE(script.has_value());
    const std::string where = "script line " + std::to_string(GetParam().line);
    // rfind with position 0 can match only at the start, so this tests that the error begins with
    // "script line N:".
    EXPECT_EQ(error.rfind(where + ":", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    // The error must stay on one line even though the script has several.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptParseBadTest,
    ::testing::Values(BadCase{"UnknownCommand", "# first\n\nfly 1 2\n", 3, "fly"},
                      BadCase{"TapWithOneNumber", "tap 1", 1, "tap"},
                      BadCase{"TapWithWords", "tap a b", 1, "tap"},
                      BadCase{"TapWithThreeNumbers", "tap 1 2 3", 1, "tap"},
                      BadCase{"TapNotANumber", "tap 1 2x", 1, "tap"},
                      BadCase{"TapInfinite", "tap inf 2", 1, "tap"},
                      BadCase{"DragWithOnePoint", "screenshot a\ndrag 1 2", 2, "drag"},
                      BadCase{"DragWithOddNumbers", "drag 1 2 3 4 5", 1, "drag"},
                      BadCase{"NegativeWait", "wait -1", 1, "wait"},
                      BadCase{"WaitWithoutSeconds", "wait", 1, "wait"},
                      BadCase{"ScreenshotLeavingTheFolder", "screenshot ../x", 1, "screenshot"},
                      BadCase{"ScreenshotHidden", "screenshot .x", 1, "screenshot"},
                      BadCase{"ScreenshotWithSlash", "screenshot a/b", 1, "screenshot"},
                      BadCase{"ScreenshotWithoutName", "tap 1 2\nscreenshot\n", 2, "screenshot"},
                      BadCase{"DumpWithSpaces", "dump two words", 1, "dump"},
                      BadCase{"CancelWithArgument", "cancel 3", 1, "cancel"},
                      BadCase{"SavePictureWithAName", "save-picture harbour", 1, "save-picture takes no argument"},
                      BadCase{"TapTextWithoutText", "tap-text   ", 1, "tap-text"},
                      BadCase{"TapRowNotWhole", "tap-row 0 1.5", 1, "tap-row: 1.5 is not a whole number"},
                      BadCase{"TapRowNegative", "tap-row -1 0", 1, "tap-row: -1 is not a whole number"},
                      BadCase{"CommandIsCaseSensitive", "Tap 1 2", 1, "Tap"},
                      BadCase{"FirstBadLineWins", "tap 1 2\nwait x\nfly\n", 2, "wait"},
                      BadCase{"KeyWithoutName", "key", 1, "key needs a key"},
                      BadCase{"KeyUnknown", "settle\nkey hyper+z", 2, "key needs a key"},
                      BadCase{"KeyTwoWords", "key ctrl z", 1, "key needs a key"},
                      // Numbers out of their bounds, named with the bounds.
                      BadCase{"WaitLongerThanAnHour", "wait 3600.5", 1, "3600.5 is not a number of seconds from 0 to 3600"},
                      BadCase{"WaitTooLongToStep", "settle\nwait 1e20", 2, "1e20 is not a number of seconds"},
                      BadCase{"WaitNotANumber", "wait nan", 1, "nan is not a number of seconds"},
                      BadCase{"WaitBeyondDoubles", "wait 1e400", 1, "1e400 is not a number of seconds"},
                      BadCase{"TapFarOffScreen", "tap 100000.5 0", 1, "100000.5 is not a coordinate in points from -100000 to 100000"},
                      BadCase{"DownNotANumber", "down 0 -nan", 1, "-nan is not a coordinate"},
                      BadCase{"MoveFarOffScreen", "move -1e6 0", 1, "-1e6 is not a coordinate"},
                      BadCase{"UpInfinite", "up 0 -inf", 1, "-inf is not a coordinate"},
                      BadCase{"DragThroughAFarPoint", "drag 0 0 10 10 0 1e300", 1, "1e300 is not a coordinate"},
                      BadCase{"ScrollTooFar", "scroll 1e9", 1, "1e9 is not a distance in points from -100000 to 100000"},
                      BadCase{"ScrollInfinite", "scroll -infinity", 1, "-infinity is not a distance"},
                      BadCase{"TapRowBeyondAnInt", "tap-row 1e300 0", 1, "1e300 is not a whole number from 0 to 2147483647"},
                      BadCase{"TapRowJustBeyondAnInt", "tap-row 0 2147483648", 1, "2147483648 is not a whole number"},
                      BadCase{"TapRowNegativeRow", "tap-row 0 -1", 1, "-1 is not a whole number"},
                      BadCase{"TapRowWithOneNumber", "tap-row 3", 1, "tap-row needs two numbers"}),
    [](const auto& info) { return info.param.name; });

// What a refusal quotes of a line is escaped as a server's reply is when
// printed, so no byte of a script can steer the terminal; printable UTF-8
// stays as it is.
TEST(ScriptParseQuotingTest, RefusalsShowControlBytesAndInvalidUtf8Escaped) {
    struct Case {
        const char* name;
        // A std::string and not a C string, so the NUL case keeps what follows the zero byte; its
        // literal needs the s suffix for the same reason.
        std::string command;
        std::string shown;
    };
    const Case cases[] = {
        {"window title: ESC and BEL", "\x1b]0;PWN\x07", "\\x1B]0;PWN\\x07"},
        {"screen clear", "\x1b[2J\x1b[H", "\\x1B[2J\\x1B[H"},
        {"NUL", "fl\0y"s, "fl\\x00y"},
        {"CR inside the line", "fly\rtap", "fly\\x0Dtap"},
        {"backspace and DEL", "fly\b\x7F", "fly\\x08\\x7F"},
        {"C1 control introducer", "fly\xC2\x9B" "2J", "fly\\u009B2J"},
        {"invalid UTF-8", "fly\xFF\xC3", "fly\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"plain UTF-8", "zeichne-\xC3\xA4-\xE2\x9C\x93-\xF0\x9F\x8E\xA8", "zeichne-\xC3\xA4-\xE2\x9C\x93-\xF0\x9F\x8E\xA8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Script::parse("settle\n" + c.command + " 1 2\n", error));
        EXPECT_EQ(error, "script line 2: unknown command \"" + c.shown + "\"");
    }
}

// The commands of the README's script table: the first word of every
// quoted command in the first cell of its rows.
std::set<std::string> documentedCommands() {
    // If the file cannot be opened the loop does not run and the set comes back empty, which the
    // test below reports.
    std::ifstream readme(TENLINES_README);
    std::set<std::string> names;
    bool inScripts = false;
    for (std::string line; std::getline(readme, line);) {
        // A second-level heading switches the section on or off. "### " does not match, since its
        // third character is not a space, so subsections stay within their section.
        if (line.rfind("## ", 0) == 0) inScripts = line == "## Scripts";
        if (!inScripts || line.rfind("| `", 0) != 0) continue;
        // The search starts at 1 to pass the bar that opens the row: "| `tap X Y` | Taps |" gives
        // "| `tap X Y` ".
        const std::string cell = line.substr(0, line.find('|', 1));
        for (auto open = cell.find('`'); open != std::string::npos;) {
            const auto close = cell.find('`', open + 1);
            // With no closing backtick the length comes out huge and substr cuts it at the end of
            // the cell; the loop then ends.
            const std::string command = cell.substr(open + 1, close - open - 1);
            // Arguments are dropped, so `tap X Y` is entered as tap. Without a space the whole
            // command is taken.
            names.insert(command.substr(0, command.find(' ')));
            // Moves to the opening backtick of the next pair, as one cell may quote several
            // commands.
            open = close == std::string::npos ? close : cell.find('`', close + 1);
        }
    }
    return names;
}

TEST(ScriptCommandsTest, TheReadmeDocumentsExactlyTheCommandsScriptsMayGive) {
    const auto documented = documentedCommands();
    // An empty set would leave the first loop with nothing to check, so the test stops here with
    // the likelier cause.
    ASSERT_FALSE(documented.empty()) << "no script table in " << TENLINES_README;
    for (const std::string& name : documented) {
        std::string error;
        // The name is given without arguments, so a command such as tap is still refused. The
        // result is ignored, and the test looks only for the refusal that says the command is
        // unknown.
        Script::parse(name, error);
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << name << " is documented but not parsed";
    }
    // The other direction: a command added to the parser must be added to the README as well.
    for (const std::string& name : Script::commandNames())
        EXPECT_TRUE(documented.count(name)) << name << " is parsed but not documented";
}

}  // namespace
