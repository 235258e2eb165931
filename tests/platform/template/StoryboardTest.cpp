/*
 * Checks how templates loaded by name from the bundle turn into controllers, views, outlets and
 * actions. Most tests wrap a few view elements in a small two-scene template, write it to a
 * scratch folder that becomes the bundle root, instantiate a controller and then ask for its view,
 * which is the moment the views are built. Malformed templates must instead be refused at load
 * with a single line naming the file and the problem. The remaining tests load the shipped "Main"
 * template without replacing the bundle, and check its start screen's outlets, its layout on
 * several screen sizes and the pixels it draws.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ViewController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Image.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using ui::Color;
using ui::Rect;

// A controller for hand-written templates, with outlets and actions.
class TemplateController : public ui::ViewController {
public:
    // Weak, since the views belong to the view tree; locking one gives null if the template did
    // not connect it.
    std::weak_ptr<ui::Label> heading;
    std::weak_ptr<ui::Button> go;
    std::weak_ptr<ui::SegmentedControl> inviteSwitch;
    std::weak_ptr<ui::Switch> notify;
    // Counts calls of viewDidLoad, so a test can tell that loading the view ran it exactly once.
    int loaded = 0;
    // Senders in order of arrival. The raw pointers are compared for identity and do not keep the
    // controls alive, so a test must hold the controls itself.
    std::vector<ui::Object*> selections;
    void viewDidLoad() override { ++loaded; }
    void onSwitchSelected(const std::shared_ptr<ui::Object>& sender) { selections.push_back(sender.get()); }
};

// The name the class registry knows the test controller by.
const std::string kController = ui::StringFromClass<TemplateController>();

// Puts the given elements into the root view of the scene "first". The scene "second" is present
// in each template and has the identifier "details", so lookups by id and by identifier can be
// told apart. The class and initial scene can be replaced to make templates that must be refused.
std::string storyboardWith(const std::string& views, const std::string& sceneClass = kController,
                           const std::string& initialScene = "first") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<storyboard initialScene=\"" + initialScene + "\">\n"
           "  <scene id=\"first\" class=\"" + sceneClass + "\">\n"
           "    <view frame=\"0 0 375 667\" backgroundColor=\"1 1\">\n" + views + "\n    </view>\n"
           "  </scene>\n"
           "  <scene id=\"second\" class=\"" + kController + "\" identifier=\"details\">\n"
           "    <view frame=\"0 0 375 667\"/>\n"
           "  </scene>\n"
           "</storyboard>\n";
}

// The shipped template opens on a navigation stack whose root is the start screen.
std::shared_ptr<::ViewController> startScreenOf(ui::Storyboard& board) {
    // The cast gives null when the initial controller is not a navigation controller, and the size
    // check demands a stack of exactly one. A wrong shape therefore comes back as null for the
    // caller to assert on, not as a crash here.
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(board.instantiateInitialViewController());
    if (!navigation || navigation->viewControllers().size() != 1) return nullptr;
    // The returned pointer holds the start screen itself, because the local hold on the navigation
    // controller ends with this function.
    return std::dynamic_pointer_cast<::ViewController>(navigation->topViewController());
}

// Fixture for hand-written templates. Tests that want the shipped template simply do not call
// load, which leaves the bundle root as it was.
class StoryboardTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The outlet and action names are the strings a template uses, including the colon in the
        // selector. A template naming an outlet that is not registered here is refused.
        ui::ClassBuilder<TemplateController>()
            .outlet("heading", &TemplateController::heading)
            .outlet("go", &TemplateController::go)
            .outlet("inviteSwitch", &TemplateController::inviteSwitch)
            .outlet("notify", &TemplateController::notify)
            .action("onSwitchSelected:", &TemplateController::onSwitchSelected)
            .add();
    }

    // Loads `contents` as "Trial.storyboard" from a folder of its own, which
    // stays the bundle until the test ends (views are built from it later).
    std::shared_ptr<ui::Storyboard> load(const std::string& contents, std::string& error) {
        // Both files are written before the storyboard is asked for, because loading already
        // refuses a template whose image cannot be found.
        folder.write("Trial.storyboard", contents);
        // The image has 8 by 4 pixels, hence the 32 entries. The @2x in its file name halves that
        // to 4 by 2 points when it is loaded.
        folder.write("dot@2x.png", ui::Image(8, 4, 1, true, std::vector<std::uint32_t>(32, 0xff000000u)).pngData());
        // Set once per test, so a second load reuses the same folder as root.
        if (!bundle) bundle.emplace(folder.path());
        return ui::Storyboard::storyboardWithName("Trial", error);
    }

    // Declared before the bundle root, so it is destroyed after it and the root never outlives its
    // folder.
    test::ScratchDirectory folder;
    // Empty until a test needs its own root; until then names are looked up in the bundle already
    // in place.
    std::optional<test::ScopedBundleRoot> bundle;
};

// Covers the shipped template from outlet connection to the properties of the connected views.
TEST_F(StoryboardTest, ShippedTemplateConnectsTheStartScreensOutlets) {
    std::string error;
    auto board = ui::Storyboard::storyboardWithName("Main", error);
    ASSERT_TRUE(board) << error;
    EXPECT_EQ(error, "");
    auto controller = startScreenOf(*board);
    ASSERT_TRUE(controller);
    // Instantiating a controller must not build its views; the call to view on the next line does.
    EXPECT_FALSE(controller->isViewLoaded());
    auto root = controller->view();
    EXPECT_EQ(root->frame(), ui::Screen::mainScreen().bounds());
    // The root view points back to its controller, compared by address.
    EXPECT_EQ(root->viewController(), controller.get());

    auto button = controller->beginButton.lock();
    auto logo = controller->logoImageView.lock();
    auto handle = controller->handle.lock();
    ASSERT_TRUE(button);
    ASSERT_TRUE(logo);
    ASSERT_TRUE(handle);
    // The button and logo are cast to the base class because a braced list needs one element type.
    // All three must be direct children of the root, not merely somewhere below it.
    for (const auto& view : {std::static_pointer_cast<ui::View>(button), std::static_pointer_cast<ui::View>(logo), handle})
        EXPECT_EQ(view->superview(), root.get());
    EXPECT_EQ(button->outletName(), "beginButton");
    EXPECT_EQ(logo->outletName(), "logoImageView");
    EXPECT_EQ(handle->outletName(), "handle");
    EXPECT_EQ(button->currentTitle(), "Begin");
    EXPECT_EQ(button->titleLabel()->font().fontName(), "AmaticSC-Bold");
    EXPECT_EQ(button->titleLabel()->font().pointSize(), 44);
    EXPECT_EQ(button->titleColorForState(ui::ControlStateFlag::Normal), Color::whiteColor());
    ASSERT_TRUE(logo->image());
    // A scale of 2 shows that the image was taken as a double-resolution one.
    EXPECT_EQ(logo->image()->scale(), 2);
    EXPECT_EQ(logo->contentMode(), ui::ContentMode::Center);
    EXPECT_EQ(handle->layer().cornerRadius(), 3);
}

// Sets a wide range of attributes on several elements and reads each back through the view's own
// accessors, with outlets for the first two views and tags for the rest.
TEST_F(StoryboardTest, TemplatePropertiesReachTheirViews) {
    std::string error;
    auto board = load(storyboardWith(
                          "<label outlet=\"heading\" frame=\"10 20 200 30\" text=\"Hello there\" "
                          "font=\"Avenir Book 21\" textColor=\"1 0 0 1\" textAlignment=\"center\" numberOfLines=\"2\" tag=\"7\"/>\n"
                          "<button outlet=\"go\" frame=\"10 60 100 40\" title=\"Go\" titleColor=\"0 0 1 1\" "
                          "enabled=\"false\" cornerRadius=\"8\" borderWidth=\"2\" borderColor=\"0 1 0 1\" clipsToBounds=\"true\"/>\n"
                          "<imageView frame=\"10 110 50 50\" image=\"dot@2x.png\" contentMode=\"1\" alpha=\"0.5\" "
                          "hidden=\"true\" tag=\"9\"/>\n"
                          "<view frame=\"0 200 375 100\" tag=\"11\" userInteractionEnabled=\"false\" tintColor=\"0.5 1\">"
                          "<view frame=\"5 5 10 10\" tag=\"12\"/></view>"),
                      error);
    ASSERT_TRUE(board) << error;
    auto controller = std::dynamic_pointer_cast<TemplateController>(board->instantiateInitialViewController());
    ASSERT_TRUE(controller);
    auto root = controller->view();
    // The first request for the view ran viewDidLoad once.
    EXPECT_EQ(controller->loaded, 1);

    auto heading = controller->heading.lock();
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->frame(), (Rect{10, 20, 200, 30}));
    EXPECT_EQ(heading->text(), "Hello there");
    // The template says "Avenir Book 21": the last word is the size and everything before it the
    // font name, so names may contain spaces.
    EXPECT_EQ(heading->font().fontName(), "Avenir Book");
    EXPECT_EQ(heading->font().pointSize(), 21);
    EXPECT_EQ(heading->textColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(heading->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(heading->numberOfLines(), 2);
    EXPECT_EQ(heading->tag(), 7);

    auto go = controller->go.lock();
    ASSERT_TRUE(go);
    EXPECT_EQ(go->titleForState(ui::ControlStateFlag::Normal), "Go");
    EXPECT_EQ(go->titleColorForState(ui::ControlStateFlag::Normal), Color(0, 0, 1, 1));
    EXPECT_FALSE(go->isEnabled());
    EXPECT_EQ(go->layer().cornerRadius(), 8);
    EXPECT_EQ(go->layer().borderWidth(), 2);
    EXPECT_EQ(go->layer().borderColor(), Color(0, 1, 0, 1));
    EXPECT_TRUE(go->clipsToBounds());

    // The image view has no outlet, so it is found by its tag, and the cast checks that the
    // element made the right class.
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(root->viewWithTag(9));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->image());
    // 8 by 4 pixels at scale 2 are 4 by 2 points, much smaller than the 50 by 50 frame, so this is
    // the image's own size.
    EXPECT_EQ(picture->image()->size(), (ui::Size{4, 2}));
    // The template gives the content mode as the number 1.
    EXPECT_EQ(picture->contentMode(), ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(picture->alpha(), 0.5);
    EXPECT_TRUE(picture->isHidden());

    auto plain = root->viewWithTag(11);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isUserInteractionEnabled());
    // Two numbers mean a grey level and an alpha, so "0.5 1" becomes 0.5 for red, green and blue
    // with full opacity.
    EXPECT_EQ(plain->tintColor(), Color(0.5, 0.5, 0.5, 1));
    auto inner = root->viewWithTag(12);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->superview(), plain.get());
    // The inner view sets no tint of its own and takes its parent's.
    EXPECT_EQ(inner->tintColor(), Color(0.5, 0.5, 0.5, 1));
}

// The template is drawn for 375 by 667 and shown on 320 by 568, so the root loses 55 in width and
// 99 in height, and each mask decides where that loss goes.
TEST_F(StoryboardTest, MasksLetTheViewsFollowTheScreenTheRootIsSizedTo) {
    // Has to come before the view is loaded, because the root is sized to the screen at that time.
    test::ToolkitEnvironment::configureScreen({320, 568});
    std::string error;
    // The button's mask has two spaces between its first names on purpose: extra blanks between
    // names must be accepted. The last view has an empty mask, which must mean no flexibility and
    // not an error.
    auto board = load(storyboardWith(
                          "<label outlet=\"heading\" frame=\"20 10 335 40\" autoresizingMask=\"flexibleWidth\"/>\n"
                          "<button outlet=\"go\" frame=\"137.5 600 100 50\" "
                          "autoresizingMask=\"flexibleLeftMargin  flexibleRightMargin flexibleTopMargin\"/>\n"
                          "<view frame=\"0 0 375 667\" tag=\"5\" autoresizingMask=\"flexibleWidth flexibleHeight\">"
                          "<view frame=\"355 647 20 20\" tag=\"6\" autoresizingMask=\"flexibleLeftMargin flexibleTopMargin\"/>"
                          "</view>\n"
                          "<view frame=\"10 10 30 30\" tag=\"7\" autoresizingMask=\"\"/>"),
                      error);
    ASSERT_TRUE(board) << error;
    auto controller = std::dynamic_pointer_cast<TemplateController>(board->instantiateInitialViewController());
    ASSERT_TRUE(controller);
    auto root = controller->view();
    EXPECT_EQ(root->frame(), (Rect{0, 0, 320, 568}));
    // Only the width is flexible, so it takes the whole loss: 335 - 55 = 280, with the left edge
    // kept at 20.
    EXPECT_EQ(controller->heading.lock()->frame(), (Rect{20, 10, 280, 40}));
    // The side margins are equal, 137.5 each, so they share the 55 and the left one becomes 137.5
    // - 27.5 = 110. The flexible top margin takes the whole height loss: 600 - 99 = 501.
    EXPECT_EQ(controller->go.lock()->frame(), (Rect{110, 501, 100, 50}));
    EXPECT_EQ(root->viewWithTag(5)->frame(), (Rect{0, 0, 320, 568}));
    // This view sits in the one tagged 5, which shrinks with the root, so resizing has to pass
    // down a level: 355 - 55 = 300 and 647 - 99 = 548.
    EXPECT_EQ(root->viewWithTag(6)->frame(), (Rect{300, 548, 20, 20}));
    EXPECT_EQ(root->viewWithTag(7)->frame(), (Rect{10, 10, 30, 30}));
    EXPECT_EQ(root->viewWithTag(7)->autoresizingMask(), ui::AutoresizingMask::None);
}

// Checks that initial values from a template are set silently, while later changes by touch are
// sent to the controller.
TEST_F(StoryboardTest, SegmentedControlsAndSwitchesTakeTheirValuesAndActions) {
    std::string error;
    auto board = load(storyboardWith(
                          "<segmentedControl outlet=\"inviteSwitch\" frame=\"20 100 200 30\" segments=\"Friends|Public\" "
                          "selectedSegmentIndex=\"1\"><action selector=\"onSwitchSelected:\" event=\"4096\"/></segmentedControl>\n"
                          "<switch outlet=\"notify\" frame=\"20 200 51 31\" on=\"true\">"
                          "<action selector=\"onSwitchSelected:\" event=\"4096\"/></switch>\n"
                          "<segmentedControl frame=\"20 300 200 30\" segments=\"Only\" selectedSegmentIndex=\"-1\" tag=\"5\"/>"),
                      error);
    ASSERT_TRUE(board) << error;
    auto controller = std::dynamic_pointer_cast<TemplateController>(board->instantiateInitialViewController());
    ASSERT_TRUE(controller);
    auto window = test::ToolkitEnvironment::makeScreenWindow();
    // The controller must be in a window on the screen for the taps below to reach its controls.
    window->setRootViewController(controller);

    auto segments = controller->inviteSwitch.lock();
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->numberOfSegments(), 2);
    EXPECT_EQ(segments->titleForSegmentAtIndex(0), "Friends");
    EXPECT_EQ(segments->titleForSegmentAtIndex(1), "Public");
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    auto toggle = controller->notify.lock();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isOn());
    auto single = std::dynamic_pointer_cast<ui::SegmentedControl>(controller->view()->viewWithTag(5));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->titleForSegmentAtIndex(0), "Only");
    // An index of -1 in the template is valid and means that no segment is selected.
    EXPECT_EQ(single->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    EXPECT_TRUE(controller->selections.empty()) << "values from the template send nothing";

    // Value-changed reaches the controller from each, on a change only.
    test::ToolkitEnvironment::tap({70, 115});
    // The control spans 20 to 220 across, so its first half has its middle at x = 70. The first
    // tap there moves the selection from 1 to 0; this second one finds segment 0 already selected
    // and must send nothing.
    test::ToolkitEnvironment::tap({70, 115});
    test::ToolkitEnvironment::tap(*toggle);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    EXPECT_FALSE(toggle->isOn());
    // Three taps give two entries: one for the segment change and one for the switch turning off.
    EXPECT_EQ(controller->selections, (std::vector<ui::Object*>{segments.get(), toggle.get()}));
}

// Tells the scene id from the identifier and checks that a lookup that finds nothing returns null.
TEST_F(StoryboardTest, ScenesByIdentifier) {
    std::string error;
    auto board = load(storyboardWith(""), error);
    ASSERT_TRUE(board) << error;
    auto details = board->instantiateViewControllerWithIdentifier("details");
    ASSERT_TRUE(details);
    // The identifier "details" leads to the scene whose id is "second".
    EXPECT_EQ(details->sceneId(), "second");
    EXPECT_EQ(details->storyboard(), board);
    EXPECT_EQ(board->instantiateViewControllerWithIdentifier("second"), nullptr) << "an id is not an identifier";
    EXPECT_EQ(board->instantiateViewControllerWithIdentifier("nothing"), nullptr);
    // Each instantiation is a new controller with views of its own.
    auto again = board->instantiateViewControllerWithIdentifier("details");
    // Both controllers are still held here, so different pointers really mean different objects.
    EXPECT_NE(again, details);
    EXPECT_NE(again->view(), details->view());
}

// A template that must be refused, with a piece of text its error has to contain. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct BrokenCase {
    std::string name;
    std::string contents;
    std::string mentions;
};

// Keeps whole templates out of the test output by printing just the case name.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenStoryboardTest : public StoryboardTest, public ::testing::WithParamInterface<BrokenCase> {};

// Refusal happens at load, before any controller is made. The error is searched for its parts and
// not compared in full, so its wording may change as long as it names the file and the problem and
// stays on one line.
TEST_P(BrokenStoryboardTest, IsRefusedWithALineNamingTheProblem) {
    std::string error;
    auto board = load(GetParam().contents, error);
    EXPECT_EQ(board, nullptr);
    EXPECT_NE(error.find("Trial.storyboard"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Attributes are applied in the order written: index 0 is valid for "A|B", but is refused when it
// comes before the segments, as there are none yet. With two segments the indexes are 0 and 1, so
// 2 is past the end. The deep case puts its bad frame three views down, which shows that the whole
// tree is checked at load.
INSTANTIATE_TEST_SUITE_P(
    Templates, BrokenStoryboardTest,
    ::testing::Values(
        BrokenCase{"UnknownClass", storyboardWith("<view class=\"NoSuchView\" frame=\"0 0 10 10\"/>"), "NoSuchView"},
        BrokenCase{"UnknownElement", storyboardWith("<slider frame=\"0 0 10 10\"/>"), "slider"},
        BrokenCase{"UnknownProperty", storyboardWith("<view frame=\"0 0 10 10\" wobble=\"3\"/>"), "wobble"},
        BrokenCase{"PropertyOfAnotherClass", storyboardWith("<view frame=\"0 0 10 10\" text=\"hi\"/>"), "text"},
        BrokenCase{"FrameWithThreeNumbers", storyboardWith("<view frame=\"1 2 3\"/>"), "frame"},
        BrokenCase{"FrameNotNumbers", storyboardWith("<label frame=\"a b c d\"/>"), "frame"},
        BrokenCase{"ColourOutOfRange", storyboardWith("<view frame=\"0 0 1 1\" backgroundColor=\"2 0 0 1\"/>"),
                   "backgroundColor"},
        BrokenCase{"UnknownFont", storyboardWith("<label frame=\"0 0 1 1\" font=\"Nofont 12\"/>"), "font"},
        BrokenCase{"EmptySegmentTitle",
                   storyboardWith("<segmentedControl frame=\"0 0 100 30\" segments=\"Friends||Public\"/>"), "segments"},
        BrokenCase{"TrailingSegmentSeparator",
                   storyboardWith("<segmentedControl frame=\"0 0 100 30\" segments=\"Friends|\"/>"), "segments"},
        BrokenCase{"SelectedSegmentPastTheEnd",
                   storyboardWith("<segmentedControl frame=\"0 0 100 30\" segments=\"A|B\" selectedSegmentIndex=\"2\"/>"),
                   "selectedSegmentIndex"},
        BrokenCase{"SelectedSegmentBeforeTheSegments",
                   storyboardWith("<segmentedControl frame=\"0 0 100 30\" selectedSegmentIndex=\"0\" segments=\"A|B\"/>"),
                   "selectedSegmentIndex"},
        BrokenCase{"SelectedSegmentNotANumber",
                   storyboardWith("<segmentedControl frame=\"0 0 100 30\" segments=\"A|B\" selectedSegmentIndex=\"first\"/>"),
                   "selectedSegmentIndex"},
        BrokenCase{"SwitchOnNotABool", storyboardWith("<switch frame=\"0 0 51 31\" on=\"maybe\"/>"), "on=\"maybe\""},
        BrokenCase{"UnknownAutoresizingName",
                   storyboardWith("<view frame=\"0 0 1 1\" autoresizingMask=\"flexibleWidth stretchy\"/>"),
                   "autoresizingMask"},
        BrokenCase{"MissingImage", storyboardWith("<imageView frame=\"0 0 1 1\" image=\"nothing.png\"/>"), "image"},
        BrokenCase{"OutletTheControllerLacks", storyboardWith("<button outlet=\"missingOutlet\" frame=\"0 0 1 1\"/>"),
                   "missingOutlet"},
        BrokenCase{"DeepInTheTree",
                   storyboardWith("<view frame=\"0 0 10 10\"><view frame=\"0 0 5 5\"><view frame=\"x\"/></view></view>"),
                   "frame"},
        BrokenCase{"UnknownControllerClass", storyboardWith("", "NoSuchController"), "NoSuchController"},
        BrokenCase{"MissingInitialScene", storyboardWith("", kController, "nowhere"), "nowhere"},
        BrokenCase{"NotXml", "<storyboard initialScene=\"first\"><scene", "Trial.storyboard"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StoryboardTest, AMissingTemplateIsRefused) {
    std::string error;
    // Set directly, because load would write a template first. The folder stays empty, so the name
    // cannot be found in it.
    bundle.emplace(folder.path());
    EXPECT_EQ(ui::Storyboard::storyboardWithName("Absent", error), nullptr);
    EXPECT_NE(error.find("Absent.storyboard"), std::string::npos) << error;
}

// The start screen lays itself out for the screen it is shown on.
struct StartScreenCase {
    ui::Size screen;
    // Half the screen width, where both centres must lie: 375 / 2 = 187.5.
    double middle;
};

// Prints a case as its size, for example 375x667.
void PrintTo(const StartScreenCase& c, std::ostream* os) { *os << c.screen.width << "x" << c.screen.height; }

// Based on the plain toolkit fixture, since it needs neither the hand-written templates nor the
// test controller's registration.
class StartScreenTest : public test::ToolkitTest, public ::testing::WithParamInterface<StartScreenCase> {};

TEST_P(StartScreenTest, LogoAndBeginButtonAreCentredHorizontally) {
    // Configured before the template is loaded and the view is built, so that the layout sees the
    // size of this case.
    test::ToolkitEnvironment::configureScreen(GetParam().screen, 2);
    std::string error;
    auto board = ui::Storyboard::storyboardWithName("Main", error);
    ASSERT_TRUE(board) << error;
    auto controller = startScreenOf(*board);
    ASSERT_TRUE(controller);
    auto root = controller->view();  // loads the view and runs viewDidLoad
    EXPECT_EQ(root->frame().width(), GetParam().screen.width);

    auto button = controller->beginButton.lock();
    auto logo = controller->logoImageView.lock();
    ASSERT_TRUE(button && logo);
    // The horizontal centre follows the screen, unlike the vertical places checked below, which
    // are the same for all three sizes.
    EXPECT_DOUBLE_EQ(button->center().x, GetParam().middle);
    EXPECT_DOUBLE_EQ(logo->center().x, GetParam().middle);
    // Vertical places and sizes are the template's.
    EXPECT_DOUBLE_EQ(logo->center().y, 120 + 150 / 2.0);
    // The button starts at 370 and is 150 high, so its centre is at 445 on each screen.
    EXPECT_DOUBLE_EQ(button->center().y, 370 + 150 / 2.0);
    EXPECT_EQ(logo->bounds().size, (ui::Size{260, 150}));
    EXPECT_EQ(button->bounds().size, (ui::Size{150, 150}));
    // A round button.
    EXPECT_TRUE(button->clipsToBounds());
    // Half of the 150 point side, which together with clipping turns the square into a circle.
    EXPECT_EQ(button->layer().cornerRadius(), 75);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartScreenTest,
                         ::testing::Values(StartScreenCase{{375, 667}, 187.5}, StartScreenCase{{320, 568}, 160},
                                           StartScreenCase{{414, 896}, 207}),
                         [](const auto& info) {
                             // The name is built from the width alone, such as 375Wide, so two
                             // cases of equal width would clash.
                             return std::to_string(static_cast<int>(info.param.screen.width)) + "Wide";
                         });

// Draws the start screen and samples single points, so it checks what is really shown and not just
// the properties. The sample points assume a screen 375 wide, where the button's centre is at
// 187.5, 445.
TEST_F(StoryboardTest, StartScreenShowsARoundBeginButton) {
    std::string error;
    auto board = ui::Storyboard::storyboardWithName("Main", error);
    ASSERT_TRUE(board) << error;
    auto window = test::ToolkitEnvironment::makeScreenWindow();
    window->setRootViewController(board->instantiateInitialViewController());
    // The snapshot is taken after drawing, so that it shows the window just filled.
    ui::Screen::mainScreen().displayAll();
    auto shot = ui::Screen::mainScreen().snapshot();
    const Color background(0.98, 0.97, 0.95, 1), purple(0.46, 0.43, 0.81, 1);
    // The button spans 112.5..262.5 x 370..520; its square's corners are outside the circle.
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {114, 371}), background));
    // This point is 73.5 across and 74 down from the centre, about 104 away and so outside the
    // radius of 75, though still inside the button's square.
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {261, 519}), background));
    // 65 above the centre, inside the circle but close to its edge, so a circle drawn too small
    // would miss it.
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {187.5, 380}), purple));
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {120, 445}), purple));
    // The title is drawn in white somewhere across the middle of the button.
    int white = 0;
    // Steps of half a point along the middle row. The range stays within the circle, 112.5 to
    // 262.5 at this height, because the background differs from white by at most 0.05 in a channel
    // and could pass for title text.
    for (double x = 140; x < 235; x += 0.5)
        if (test::nearColor(test::colorAtPoint(*shot, {x, 445}), Color::whiteColor(), 0.1)) ++white;
    // A few hits are enough, since the strokes of the letters cover only part of the row.
    EXPECT_GT(white, 3);
}

}  // namespace
