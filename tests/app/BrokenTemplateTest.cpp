// The shipped template with one thing taken away that a screen's code uses
// without checking: the load refuses it in one line naming the scene, the
// class and what is missing, and the program exits 1 with that line instead
// of crashing when the screen loads.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/template/Storyboard.h"
#include "support/SceneEdit.h"
#include "support/ScratchDirectory.h"
#include "support/TenlinesProcess.h"
#include "support/ToolkitEnvironment.h"

namespace {

namespace fs = std::filesystem;

// The shipped resources are only read from here. The template tests edit the text in memory, and
// the program tests work on a copy.
const fs::path kResources = TENLINES_RESOURCES;

// Reads in binary mode so that the bytes of a PNG and the offsets in the template text stay exact.
// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::string shippedText() { return readFile(kResources / "Main.storyboard"); }

// Answers the shipped text with `from` replaced by `to` for the scene `sceneId`; the file on disk
// is untouched.
std::string withEdit(const std::string& sceneId, const std::string& from, const std::string& to) {
    return test::editScene(shippedText(), sceneId, from, to);
}

// One edit to the template and the refusal it must cause. An empty `to` deletes the text in
// `from`, whose leading space goes too when an attribute is removed, as in the case
// StartWithoutBeginButton. `error` is only the part of the message after the scene's name, since
// the test adds the rest.
struct EditCase {
    // Becomes part of the test's name, so it must be unique in the suite and made of letters,
    // digits or underscores.
    std::string name;
    std::string sceneId;
    std::string from;
    std::string to;
    std::string error;
    // The scene the line names, when it is not the one edited.
    std::string refusedSceneId = "";
};

// GoogleTest finds this by its name and argument types, and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

using ShippedTemplateTextTest = test::ToolkitTest;

// The control for the refusals below: if the unedited template did not load, a refused edit would
// prove nothing about the edit.
TEST_F(ShippedTemplateTextTest, LoadsAsItIs) {
    std::string error;
    EXPECT_TRUE(ui::Storyboard::storyboardWithData("Main.storyboard", shippedText(), error)) << error;
    EXPECT_EQ(error, "");
}

// Runs each case on the toolkit inside the test process, which keeps the long list quick. Two
// cases further down go through the real program.
class BrokenTemplateTest : public test::ToolkitTest, public ::testing::WithParamInterface<EditCase> {};

// For NoColourPickerScene the edit goes into "colorPicker", yet the expected text starts with:
// Main.storyboard: scene "whiteboard": WhiteboardViewController needs a scene with identifier
// "colorPicker".
TEST_P(BrokenTemplateTest, IsRefusedWithOneLine) {
    std::string error;
    EXPECT_EQ(ui::Storyboard::storyboardWithData("Main.storyboard",
                                                 withEdit(GetParam().sceneId, GetParam().from, GetParam().to), error),
              nullptr);
    // Falls back to the edited scene, so a case names a refused scene only when the two differ.
    const auto& refused = GetParam().refusedSceneId.empty() ? GetParam().sceneId : GetParam().refusedSceneId;
    // Compares the whole message, so a second complaint or a different prefix fails the case as
    // well.
    EXPECT_EQ(error, "Main.storyboard: scene \"" + refused + "\": " + GetParam().error);
}

// Every screen class, and every kind of requirement: an outlet, a prototype,
// a tagged part of a prototype's cells, one a superclass declares, a scene
// made by identifier and a segue prepared by identifier, each gone or of
// another class.
INSTANTIATE_TEST_SUITE_P(
    Screens, BrokenTemplateTest,
    ::testing::Values(
        EditCase{"StartWithoutBeginButton", "start", " outlet=\"beginButton\"", "",
                 "ViewController needs outlet \"beginButton\" connected to a Button"},
        EditCase{"StartWithoutLogo", "start", " outlet=\"logoImageView\"", "",
                 "ViewController needs outlet \"logoImageView\" connected to an ImageView"},
        EditCase{"FeedWithoutNewSketchButton", "feed", " outlet=\"newSketchButton\"", "",
                 "FeedTableViewController needs outlet \"newSketchButton\" connected to a Button"},
        EditCase{"FeedWithoutItsRows", "feed", "reuseIdentifier=\"reuseIdentifier\"", "reuseIdentifier=\"card\"",
                 "FeedTableViewController needs a prototype \"reuseIdentifier\" in its root view"},
        EditCase{"FeedRowsWithoutUpvoteButton", "feed", "<button tag=\"20\"", "<button tag=\"21\"",
                 "FeedTableViewController needs prototype \"reuseIdentifier\" to hold a Button tagged 20"},
        EditCase{"DetailWithoutPicture", "detail", " outlet=\"imageView\"", "",
                 "CommentController needs outlet \"imageView\" connected to an ImageView"},
        EditCase{"DetailWithoutCommentRows", "detail", "reuseIdentifier=\"commentCell\"", "reuseIdentifier=\"note\"",
                 "CommentController needs a prototype \"commentCell\" in its root view"},
        EditCase{"SetupWithoutSwitchRow", "setup", "reuseIdentifier=\"switchCell\"", "reuseIdentifier=\"toggle\"",
                 "SessionSetupTableViewController needs a prototype \"switchCell\" in its root view"},
        EditCase{"SetupFriendRowsWithoutAvatar", "setup", "<imageView tag=\"20\"", "<label tag=\"20\"",
                 "SessionSetupTableViewController needs prototype \"friendCell\" to hold an ImageView tagged 20"},
        EditCase{"ProfileWithoutIcon", "profile", " outlet=\"iconImageView\"", "",
                 "ProfileViewController needs outlet \"iconImageView\" connected to an ImageView"},
        EditCase{"ProfileSketchRowsWithoutTitle", "profile", "<label tag=\"50\"", "<label tag=\"51\"",
                 "ProfileViewController needs prototype \"sketchCell\" to hold a Label tagged 50"},
        EditCase{"InvitesRowsWithoutPicture", "invites", "<imageView tag=\"100\"", "<imageView tag=\"101\"",
                 "InvitesViewController needs prototype \"reuseIdentifier\" to hold an ImageView tagged 100"},
        EditCase{"TurnWithoutInstructions", "whiteboard", " outlet=\"instructionLabel\"", "",
                 "WhiteboardViewController needs outlet \"instructionLabel\" connected to a Label"},
        EditCase{"TurnWithoutUndo", "whiteboard", " outlet=\"undoButton\"", "",
                 "WhiteboardViewController needs outlet \"undoButton\" connected to a Button"},
        EditCase{"ColorPickerWithoutColours", "colorPicker", "reuseIdentifier=\"colorCell\"",
                 "reuseIdentifier=\"swatch\"",
                 "ColorPickerViewController needs a prototype \"colorCell\" in its root view"},
        EditCase{"WidthPickerRowsWithoutSample", "lineWidthPicker", " tag=\"10\"", "",
                 "LineWidthPickerViewController needs prototype \"lineWidthCell\" to hold a View tagged 10"},
        EditCase{"FinishedWithoutHomeButton", "finished", " outlet=\"homeButton\"", "",
                 "FinishedSketchViewController needs outlet \"homeButton\" connected to a Button"},
        EditCase{"FinishedWithoutTitleRow", "finished", "reuseIdentifier=\"textCell\"", "reuseIdentifier=\"name\"",
                 "FinishedSketchViewController needs a prototype \"textCell\" in its root view"},
        EditCase{"NoColourPickerScene", "colorPicker", " identifier=\"colorPicker\"", "",
                 "WhiteboardViewController needs a scene with identifier \"colorPicker\" that is a "
                 "ColorPickerViewController",
                 "whiteboard"},
        EditCase{"WidthPickerSceneOfAnotherClass", "lineWidthPicker", "class=\"LineWidthPickerViewController\"",
                 "class=\"TableViewController\"",
                 "WhiteboardViewController needs a scene with identifier \"lineWidthPicker\" that is a "
                 "LineWidthPickerViewController",
                 "whiteboard"},
        EditCase{"NoFinishedScene", "finished", " identifier=\"finishedViewController\"", "",
                 "WhiteboardViewController needs a scene with identifier \"finishedViewController\" that is a "
                 "FinishedSketchViewController",
                 "whiteboard"},
        EditCase{"FeedRowsWithoutShowSketch", "feed", " identifier=\"showSketch\"", "",
                 "FeedTableViewController needs a segue \"showSketch\" to a CommentController"},
        EditCase{"ShowSketchToAnotherScreen", "feed", "destination=\"detail\"", "destination=\"profile\"",
                 "FeedTableViewController needs a segue \"showSketch\" to a CommentController"}),
    [](const auto& info) { return info.param.name; });

// The program itself, on a copy of the shipped resources with one file changed.
class BrokenTemplateProgramTest : public ::testing::Test {
protected:
    // Runs the program with `file`, a path inside the resources folder, replaced by `contents`.
    // The program is started headless and takes its script from standard input, so no display is
    // needed. The result holds the exit status and both output streams.
    test::ProcessResult runWith(const std::string& file, const std::string& contents) const {
        const fs::path resources = scratch.path() / "resources";
        // The copy comes first, since the write after it must replace the copied file. In the
        // other order the copy would meet a file that exists already and fail.
        fs::copy(kResources, resources, fs::copy_options::recursive);
        scratch.write("resources/" + file, contents);
        // An empty home, with the server and account variables blank, keeps the settings of
        // whoever runs the tests out of the program.
        const std::string home = (scratch.path() / "home").string();
        fs::create_directories(home);
        // The script would save a picture of the first screen as out/start.png, so a missing
        // picture shows that the program stopped before it got that far.
        return test::runTenlines({"--headless", "--resources", resources.string(), "--script", "-", "--out",
                                  (scratch.path() / "out").string()},
                                 "settle\nscreenshot start\n",
                                 {{"HOME", home}, {"XDG_CONFIG_HOME", home}, {"TENLINES_SERVER", ""},
                                  {"TENLINES_USERNAME", ""}, {"TENLINES_PASSWORD", ""}});
    }

    // GoogleTest makes a new fixture for each test, so each has a folder of its own and the fixed
    // names "resources", "home" and "out" do not clash.
    test::ScratchDirectory scratch;
};

TEST_F(BrokenTemplateProgramTest, AStartScreenWithoutItsBeginButtonExitsOneWithOneLine) {
    // The same edit as the case StartWithoutBeginButton. What is added here is how the program
    // reports it: the prefix "tenlines: ", one newline at the end and status 1.
    auto result = runWith("Main.storyboard", withEdit("start", " outlet=\"beginButton\"", ""));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err,
              "tenlines: Main.storyboard: scene \"start\": ViewController needs outlet \"beginButton\" connected to a "
              "Button\n");
    EXPECT_EQ(result.out, "");
    // The script's screenshot was not taken, so the refusal came before the script could show a
    // screen.
    EXPECT_FALSE(fs::exists(scratch.path() / "out" / "start.png"));
}

TEST_F(BrokenTemplateProgramTest, ALogoThatDoesNotDecodeExitsOneWithOneLine) {
    const std::string logo = readFile(kResources / "logo@2x.png");
    // The template is unchanged in this test. Its text is read only to work out the offset the
    // message must give.
    const std::string text = shippedText();
    // Half of the file still begins like a PNG, so the picture is found and recognised, but its
    // data breaks off before the end.
    auto result = runWith("logo@2x.png", logo.substr(0, logo.size() / 2));
    EXPECT_EQ(result.exitStatus, 1);
    // The offset is computed from the text, so moving the image view in the template does not
    // break the test. find answers the index of "<" counted from 0 and the message counts one
    // further: a tag found at index 100 is reported at offset 101.
    EXPECT_EQ(result.err, "tenlines: Main.storyboard: scene element at offset " +
                              std::to_string(text.find("<imageView outlet=\"logoImageView\"") + 1) +
                              ": image \"logo@2x.png\" cannot be decoded\n");
    EXPECT_EQ(result.out, "");
}

}  // namespace
