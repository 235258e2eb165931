// Navigation scenes, bar button items, actions and segues of the screen template.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/PopoverPresentationController.h"
#include "platform/controllers/StoryboardSegue.h"
#include "platform/core/ClassRegistry.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::CallLog;
using test::ToolkitEnvironment;

// One log shared by every controller and segue of these tests: the storyboard makes those objects
// by class name, so a test cannot hand them a log of its own. The static outlives each test, which
// is why SetUp() empties it.
CallLog& flowLog() {
    static CallLog log;
    return log;
}

// Gives the run-time class name, so a sender declared in the template shows up as "Button" or
// "BarButtonItem". A null sender is allowed and reads "nothing".
std::string senderName(const std::shared_ptr<ui::Object>& sender) { return sender ? sender->className() : "nothing"; }

// A screen of the test templates: notes its actions, the segues it prepares
// and its appearance.
class FlowController : public ui::ViewController {
public:
    // The outlets are weak: the controller does not keep these objects alive, and a test must
    // lock() them. A null result means that the outlet was never connected or that its object is
    // gone.
    std::weak_ptr<ui::Button> go;
    std::weak_ptr<ui::BarButtonItem> doneItem;
    std::weak_ptr<ui::TextField> userTextField;
    std::weak_ptr<ui::BarButtonItem> fieldItem;

    void tapped(const std::shared_ptr<ui::Object>& sender) { note("tapped " + senderName(sender)); }
    // Runs before the destination appears. " anchored" is added only if the destination has a
    // popover controller whose bar button item is already the sender, so the entry also proves
    // that the anchor was set before this call. An empty identifier leaves two spaces after
    // "prepare".
    void prepareForSegue(const ui::StoryboardSegue& segue, const std::shared_ptr<ui::Object>& sender) override {
        auto popover = segue.destinationViewController()->popoverPresentationController();
        note("prepare " + segue.identifier() + " to " + segue.destinationViewController()->sceneId() + " from " +
             senderName(sender) + (popover && popover->barButtonItem() == sender ? " anchored" : ""));
    }
    void viewWillAppear(bool) override { note("viewWillAppear"); }

private:
    // The scene id goes in front because scenes "first" and "second" use this same class; without
    // it their entries could not be told apart.
    void note(const std::string& what) { flowLog().push_back(sceneId() + " " + what); }
};

// A segue class named by the template: notes its firing, then pushes.
class RecordingSegue : public ui::StoryboardSegue {
public:
    using ui::StoryboardSegue::StoryboardSegue;
    // The entry is logged before the push, so it comes ahead of the destination's
    // "viewWillAppear". The source must be in a navigation stack, since its navigation controller
    // is used without a check.
    void perform() override {
        flowLog().push_back("perform " + identifier() + " from " + sourceViewController()->sceneId() + " to " +
                            destinationViewController()->sceneId());
        sourceViewController()->navigationController()->pushViewController(destinationViewController(), false);
    }
};

// The name the templates put into class="...". It comes from the type itself, so it is available
// during static initialization, before SetUp() registers the class.
const std::string kFlow = ui::StringFromClass<FlowController>();

// Scene "first" declares a segue in each place the tests start one from: two bar button items, two
// buttons and the scene itself, all leading to "second". The order of the elements matters,
// because the tests reach "Pens", "Info", "Start" and the "Present" button by their index.
std::string flowTemplate() {
    // The XML declaration must be the very first thing in the document, so the text starts right
    // after the opening parenthesis, with no line break. The raw string is closed and reopened
    // wherever a class name is inserted.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<storyboard initialScene="stack">
  <scene id="stack" kind="navigationController" root="first"/>
  <scene id="first" class=")" + kFlow + R"(">
    <navigationItem title="First" backButtonTitle="Home">
      <barButtonItem placement="right" outlet="doneItem" title="Done" style="done" action="tapped:"/>
      <barButtonItem title="Pens"><segue identifier="pens" kind="custom" class=")" +
           ui::StringFromClass<RecordingSegue>() + R"(" destination="second"/></barButtonItem>
      <barButtonItem placement="left" title="Info"><segue identifier="info" kind="popover" destination="second"/></barButtonItem>
    </navigationItem>
    <toolbarItems>
      <barButtonItem style="flexibleSpace"/>
      <barButtonItem title="Start" action="tapped:"/>
    </toolbarItems>
    <view frame="0 0 375 667" backgroundColor="1 1">
      <button outlet="go" frame="20 100 100 40" title="Go">
        <action selector="tapped:" event="64"/>
        <segue identifier="next" kind="show" destination="second"/>
      </button>
      <button frame="20 200 100 40" title="Present"><segue kind="present" destination="second"/></button>
    </view>
    <segue identifier="inCode" kind="show" destination="second"/>
  </scene>
  <scene id="second" class=")" + kFlow + R"(">
    <navigationItem title="Second"/>
    <toolbarItems>
      <barButtonItem outlet="fieldItem"><textField outlet="userTextField" frame="0 0 250 30" placeholder="Say something"
        borderStyle="roundedRect"/></barButtonItem>
      <barButtonItem style="flexibleSpace"/>
    </toolbarItems>
    <view frame="0 0 375 623" backgroundColor="1 1"/>
  </scene>
</storyboard>
)";
}

class StoryboardTransitionTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Outlet and action names must match the template's outlet, action and selector attributes
        // letter for letter, colon included. A selector missing here makes the load fail, as the
        // "undo:" case below shows.
        ui::ClassBuilder<FlowController>()
            .outlet("go", &FlowController::go)
            .outlet("doneItem", &FlowController::doneItem)
            .outlet("userTextField", &FlowController::userTextField)
            .outlet("fieldItem", &FlowController::fieldItem)
            .action("tapped:", &FlowController::tapped)
            .add();
        // Needed so that the class named on the "pens" segue can be found when the template is
        // loaded.
        ui::ClassBuilder<RecordingSegue>().add();
        flowLog().clear();
    }

    // Writes the template first and then loads it by name. May be called several times in one
    // test: the file is overwritten, while the bundle root is set up only the first time. On a
    // refused template the result is null and `error` holds the message.
    std::shared_ptr<ui::Storyboard> load(const std::string& contents, std::string& error) {
        folder.write("Trial.storyboard", contents);
        if (!bundle) bundle.emplace(folder.path());
        return ui::Storyboard::storyboardWithName("Trial", error);
    }

    // The flow template's first screen in its navigation stack, on screen.
    void show() {
        // The results go into members instead of a return value, because the ASSERT_ macros can
        // only be used in a function returning void.
        std::string error;
        board = load(flowTemplate(), error);
        ASSERT_TRUE(board) << error;
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(board->instantiateInitialViewController());
        ASSERT_TRUE(navigation);
        first = std::dynamic_pointer_cast<FlowController>(navigation->topViewController());
        ASSERT_TRUE(first);
        window = ToolkitEnvironment::makeScreenWindow();
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        // Drops whatever the first screen logged on its way to the window, so a test's log begins
        // with its own first tap.
        flowLog().clear();
    }

    std::string topScene() const { return navigation->topViewController()->sceneId(); }

    test::ScratchDirectory folder;
    // Declared after `folder`, so it is destroyed before it: the bundle root is given up while its
    // directory object still exists.
    std::optional<test::ScopedBundleRoot> bundle;
    std::shared_ptr<ui::Storyboard> board;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<FlowController> first;
    std::shared_ptr<ui::Window> window;
};

TEST_F(StoryboardTransitionTest, ANavigationSceneHoldsItsRootWithItsItems) {
    show();
    EXPECT_EQ(navigation->sceneId(), "stack");
    EXPECT_EQ(first->sceneId(), "first");
    auto item = first->navigationItem();
    EXPECT_EQ(item->title(), "First");
    // The template sets the title on the navigation item only; the controller reports the same
    // one.
    EXPECT_EQ(first->title(), "First");
    EXPECT_EQ(item->backButtonTitle(), "Home");
    // "Done" asks for the right side and "Pens" gives no placement, yet both are counted here:
    // right is the default. Only "Info" is on the left.
    ASSERT_EQ(item->rightBarButtonItems().size(), 2u);
    ASSERT_EQ(item->leftBarButtonItems().size(), 1u);
    auto done = item->rightBarButtonItems()[0];
    EXPECT_EQ(first->doneItem.lock(), done) << "the outlet is connected";
    EXPECT_EQ(done->kind(), ui::BarButtonItem::Kind::Done);
    // The template names just a selector; the target is the controller of the scene that holds the
    // item.
    EXPECT_EQ(done->target(), first);
    EXPECT_EQ(done->action(), "tapped:");
    EXPECT_EQ(item->rightBarButtonItems()[1]->title(), "Pens");
    EXPECT_EQ(item->leftBarButtonItems()[0]->title(), "Info");
    EXPECT_EQ(navigation->navigationBar()->title(), "First");

    ToolkitEnvironment::tap(*done->view());
    // The whole log is compared, so a second call of the action for one tap would fail the test.
    EXPECT_EQ(flowLog(), CallLog{"first tapped BarButtonItem"});

    ASSERT_EQ(first->toolbarItems().size(), 2u);
    EXPECT_EQ(first->toolbarItems()[0]->kind(), ui::BarButtonItem::Kind::FlexibleSpace);
    // The toolbar is shown and laid out before the tap, so that the item's view has its place in
    // it.
    navigation->setToolbarHidden(false, false);
    navigation->toolbar()->layoutIfNeeded();
    ToolkitEnvironment::tap(*first->toolbarItems()[1]->view());
    // Only the last entry is checked, as the log still holds the one from the "Done" item, which
    // has the same text.
    EXPECT_EQ(flowLog().back(), "first tapped BarButtonItem");
}

TEST_F(StoryboardTransitionTest, AButtonSendsItsActionThenItsSegueIsPreparedBeforeTheDestinationAppears) {
    show();
    ToolkitEnvironment::tap(*first->go.lock());
    // The "Go" button has both an action and a segue, and a single tap fires both. The action runs
    // first, then the source prepares the segue, and only then does the destination begin to
    // appear.
    EXPECT_EQ(flowLog(), (CallLog{"first tapped Button", "first prepare next to second from Button",
                                  "second viewWillAppear"}));
    EXPECT_EQ(topScene(), "second");
    // The log and the top scene are right straight after the tap, but the bar's contents are
    // checked only once the transition has settled.
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // The back button takes the first scene's backButtonTitle, "Home", and not its title, "First".
    EXPECT_EQ(navigation->navigationBar()->backButton()->currentTitle(), "Home");
    EXPECT_EQ(navigation->navigationBar()->title(), "Second");
}

TEST_F(StoryboardTransitionTest, ACustomSegueClassIsMadeByName) {
    show();
    ToolkitEnvironment::tap(*first->navigationItem()->rightBarButtonItems()[1]->view());
    // There is no "tapped" entry, since this item has a segue and no action. The "perform" entry
    // proves that the template's own segue class did the push, not a built-in one.
    EXPECT_EQ(flowLog(), (CallLog{"first prepare pens to second from BarButtonItem",
                                  "perform pens from first to second", "second viewWillAppear"}));
    EXPECT_EQ(topScene(), "second");
}

TEST_F(StoryboardTransitionTest, TheScenesOwnSeguesArePerformedFromCode) {
    show();
    // An unknown identifier is reported by the return value and changes nothing: the stack still
    // holds its one screen.
    EXPECT_FALSE(first->performSegueWithIdentifier("nothing", nullptr));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(first->performSegueWithIdentifier("inCode", first));
    // The controller itself was given as the sender, so the entry ends with its class name. Only
    // the front is compared because the destination logs its appearance afterwards.
    EXPECT_EQ(flowLog().front(), "first prepare inCode to second from " + kFlow);
    EXPECT_EQ(topScene(), "second");
    // Both scenes have the same class, so the instances are compared to show that a new controller
    // was pushed.
    EXPECT_NE(navigation->topViewController(), first);
}

TEST_F(StoryboardTransitionTest, AViewInABarButtonItemIsBuiltLikeAnyViewAndTheToolbarShowsIt) {
    show();
    // A null sender is accepted. The segue serves here only to reach the second scene, whose
    // toolbar holds the text field.
    ASSERT_TRUE(first->performSegueWithIdentifier("inCode", nullptr));
    auto second = std::dynamic_pointer_cast<FlowController>(navigation->topViewController());
    ASSERT_TRUE(second);
    auto field = second->userTextField.lock();
    // The field sits inside a bar button item and not in the scene's view, yet its outlet goes to
    // the same controller.
    ASSERT_TRUE(field) << "the view's outlet is connected to the scene's controller";
    EXPECT_EQ(field->placeholder(), "Say something");
    EXPECT_EQ(field->borderStyle(), ui::TextField::BorderStyle::RoundedRect);
    ASSERT_EQ(second->toolbarItems().size(), 2u);
    auto item = second->toolbarItems()[0];
    EXPECT_EQ(second->fieldItem.lock(), item) << "and the item's";
    EXPECT_EQ(item->customView(), field);

    ASSERT_TRUE(ToolkitEnvironment::settle());
    navigation->setToolbarHidden(false, false);
    navigation->view()->layoutIfNeeded();
    // superview() gives a raw pointer, hence the get().
    EXPECT_EQ(field->superview(), navigation->toolbar().get());
    // The size 250 by 30 is the template's. Its origin 0 0 is not kept: the toolbar's layout
    // places the field at 8, 7.
    EXPECT_EQ(field->frame(), (ui::Rect{8, 7, 250, 30}));
    ToolkitEnvironment::tap(*field);
    EXPECT_TRUE(field->isFirstResponder());
    // Gives up the focus taken by the tap, so the test does not end with the field still being
    // edited.
    field->resignFirstResponder();
}

TEST_F(StoryboardTransitionTest, PresentingSeguesPresentAndAPopoverIsAnchoredOnWhatWasTapped) {
    show();
    auto info = first->navigationItem()->leftBarButtonItems()[0];
    ToolkitEnvironment::tap(*info->view());
    // " anchored" shows that the popover already knew its bar button item when the segue was
    // prepared, so a controller may rely on the anchor in prepareForSegue().
    EXPECT_EQ(flowLog().front(), "first prepare info to second from BarButtonItem anchored");
    auto presented = first->presentedViewController();
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->sceneId(), "second");
    EXPECT_EQ(presented->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
    EXPECT_EQ(presented->popoverPresentationController()->barButtonItem(), info);
    // The first presentation has to end, without animation, before the next tap makes the same
    // screen present again.
    presented->dismissViewControllerAnimated(false);

    flowLog().clear();
    // This button has no outlet, so it is found by its position: it is the second child of the
    // view in the template.
    auto presentButton = std::dynamic_pointer_cast<ui::Button>(first->view()->subviews()[1]);
    ASSERT_TRUE(presentButton);
    ToolkitEnvironment::tap(*presentButton);
    ASSERT_TRUE(first->presentedViewController());
    EXPECT_EQ(first->presentedViewController()->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
    EXPECT_EQ(flowLog().front(), "first prepare  to second from Button") << "a segue without an identifier";
    // Presenting leaves the navigation stack alone; a show segue would have made it two.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores only.
struct BrokenCase {
    std::string name;
    std::string scene;  // the contents of scene "first"
    // Text that must occur in the error message. Where it includes quotes, the message has to
    // quote the offending value too.
    std::string mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Failures then print the case's name instead of its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Everything around `scene` is valid, and "other" is there as a good destination, so a refusal can
// only come from the contents passed in. With an empty string the template loads.
std::string templateWithScene(const std::string& scene) {
    return "<storyboard initialScene=\"first\">\n<scene id=\"first\" class=\"" + kFlow + "\">" + scene +
           "</scene>\n<scene id=\"other\"><view frame=\"0 0 375 667\"/></scene>\n</storyboard>\n";
}

class BrokenTransitionTest : public StoryboardTransitionTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTransitionTest, IsRefusedWithALineNamingTheProblem) {
    std::string error;
    EXPECT_EQ(load(templateWithScene(GetParam().scene), error), nullptr);
    EXPECT_NE(error.find("Trial.storyboard"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    // The message must fit on one line, with no line break even at its end.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Used in a pair with kEndButton: this opens a view and a button, the case adds the button's
// children, and kEndButton closes both. One without the other would be malformed XML and fail for
// the wrong reason.
const std::string kButtonWith = "<view frame=\"0 0 375 667\"><button frame=\"0 0 10 10\">";
const std::string kEndButton = "</button></view>";

// Each case breaks one rule. Some look alike but differ in cause: "NoSuchSegue" is not registered
// at all, while kFlow is registered but is not a segue class. The last argument names each test
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Templates, BrokenTransitionTest,
    ::testing::Values(
        BrokenCase{"UnknownSelectorOfAControl", kButtonWith + "<action selector=\"undo:\"/>" + kEndButton, "\"undo:\""},
        BrokenCase{"UnknownSelectorOfABarButtonItem",
                   "<navigationItem><barButtonItem title=\"x\" action=\"goHome:\"/></navigationItem>", "\"goHome:\""},
        BrokenCase{"UnknownSelectorOfAToolbarItem",
                   "<toolbarItems><barButtonItem title=\"x\" action=\"start:\"/></toolbarItems>", "\"start:\""},
        BrokenCase{"UnknownDestination", kButtonWith + "<segue kind=\"show\" destination=\"nowhere\"/>" + kEndButton,
                   "\"nowhere\""},
        BrokenCase{"UnknownDestinationOfTheScene",
                   "<segue identifier=\"x\" kind=\"show\" destination=\"elsewhere\"/>", "\"elsewhere\""},
        BrokenCase{"UnregisteredSegueClass",
                   kButtonWith + "<segue kind=\"custom\" class=\"NoSuchSegue\" destination=\"other\"/>" + kEndButton,
                   "NoSuchSegue"},
        BrokenCase{"ControllerClassAsSegueClass",
                   kButtonWith + "<segue kind=\"custom\" class=\"" + kFlow + "\" destination=\"other\"/>" + kEndButton,
                   "is not a registered segue class"},
        BrokenCase{"CustomSegueWithoutClass", kButtonWith + "<segue kind=\"custom\" destination=\"other\"/>" + kEndButton,
                   "custom"},
        BrokenCase{"ClassOnABuiltInSegue",
                   kButtonWith + "<segue kind=\"show\" class=\"" + kFlow + "\" destination=\"other\"/>" + kEndButton,
                   "custom"},
        BrokenCase{"UnknownSegueKind", kButtonWith + "<segue kind=\"sideways\" destination=\"other\"/>" + kEndButton,
                   "sideways"},
        BrokenCase{"ActionOnAPlainView", "<view frame=\"0 0 375 667\"><action selector=\"tapped:\"/></view>",
                   "control"},
        BrokenCase{"BadEvent", kButtonWith + "<action selector=\"tapped:\" event=\"-3\"/>" + kEndButton, "event"},
        BrokenCase{"SceneSegueWithoutIdentifier", "<segue kind=\"show\" destination=\"other\"/>", "identifier"},
        BrokenCase{"ItemWithActionAndSegue",
                   "<navigationItem><barButtonItem title=\"x\" action=\"tapped:\"><segue kind=\"show\" "
                   "destination=\"other\"/></barButtonItem></navigationItem>",
                   "not both"},
        BrokenCase{"BadItemStyle", "<toolbarItems><barButtonItem style=\"bordered\"/></toolbarItems>", "bordered"},
        BrokenCase{"PlacementInAToolbar", "<toolbarItems><barButtonItem placement=\"left\"/></toolbarItems>",
                   "placement"},
        BrokenCase{"MissingItemImage", "<toolbarItems><barButtonItem image=\"nothing.png\"/></toolbarItems>", "image"},
        BrokenCase{"NotAnItem", "<toolbarItems><button/></toolbarItems>", "<button>"},
        BrokenCase{"ItemWithAViewAndATitle",
                   "<toolbarItems><barButtonItem title=\"x\"><textField frame=\"0 0 9 9\"/></barButtonItem>"
                   "</toolbarItems>",
                   "title=\"x\" for a barButtonItem with a view"},
        BrokenCase{"ItemWithTwoViews",
                   "<toolbarItems><barButtonItem><textField frame=\"0 0 9 9\"/><label frame=\"0 0 9 9\"/>"
                   "</barButtonItem></toolbarItems>",
                   "holds that view only"},
        BrokenCase{"ItemWithAViewAndASegue",
                   "<toolbarItems><barButtonItem><textField frame=\"0 0 9 9\"/><segue kind=\"show\" "
                   "destination=\"other\"/></barButtonItem></toolbarItems>",
                   "holds that view only"},
        BrokenCase{"UnknownViewInAnItem", "<toolbarItems><barButtonItem><slider/></barButtonItem></toolbarItems>",
                   "<slider>"},
        BrokenCase{"BadPropertyOfAnItemsView",
                   "<navigationItem><barButtonItem><textField frame=\"0 0\"/></barButtonItem></navigationItem>",
                   "frame"},
        BrokenCase{"BadNavigationItemProperty", "<navigationItem hidesNavigationBar=\"maybe\"/>", "hidesNavigationBar"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StoryboardTransitionTest, ANavigationSceneNeedsAScreenAsItsRoot) {
    struct Case {
        std::string navigation;
        std::string mentions;
    };
    // Four ways to get the root wrong: a scene that does not exist, the navigation scene itself, a
    // child view beside a valid root, and a class that is not a navigation controller.
    for (const Case& c : {Case{"<scene id=\"stack\" kind=\"navigationController\" root=\"missing\"/>", "\"missing\""},
                          Case{"<scene id=\"stack\" kind=\"navigationController\" root=\"stack\"/>",
                               "is a navigation controller"},
                          Case{"<scene id=\"stack\" kind=\"navigationController\" root=\"other\"><view/></scene>",
                               "holds no views"},
                          Case{"<scene id=\"stack\" kind=\"navigationController\" class=\"" + kFlow +
                                   "\" root=\"other\"/>",
                               "navigation controller class"}}) {
        SCOPED_TRACE(c.mentions);
        std::string error;
        auto board = load("<storyboard initialScene=\"stack\">" + c.navigation +
                              "<scene id=\"other\"><view frame=\"0 0 375 667\"/></scene></storyboard>",
                          error);
        EXPECT_EQ(board, nullptr);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Whatever the problem, the message must also name the scene it was found in.
        EXPECT_NE(error.find("\"stack\""), std::string::npos) << error;
    }
}

TEST_F(StoryboardTransitionTest, ASceneWithoutAClassIsAPlainScreen) {
    std::string error;
    // Scene "first" has neither a view nor items here, and that is accepted.
    auto board = load(templateWithScene(""), error);
    ASSERT_TRUE(board) << error;
    auto other = board->instantiateViewControllerForScene("other");
    ASSERT_TRUE(other);
    // typeid compares the exact class; a dynamic cast would let a subclass through as well.
    EXPECT_EQ(typeid(*other), typeid(ui::ViewController));
    EXPECT_EQ(other->view()->frame().size, (ui::Size{375, 667}));
    // An unknown scene id gives null and is not an error of the template.
    EXPECT_EQ(board->instantiateViewControllerForScene("absent"), nullptr);
}

}  // namespace
