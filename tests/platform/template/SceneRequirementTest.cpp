// A controller class declares the outlets, prototypes, scenes and segues its
// code uses without checking; a template whose scene does not give them is
// refused when it loads, in one line naming the scene, the class and what is
// missing.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/controllers/TableViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "support/SceneEdit.h"
#include "support/ToolkitEnvironment.h"

namespace {

// Stands for a controller whose code relies on its outlets. They are weak, so the controller does
// not keep the connected objects alive; they have to be owned elsewhere, and a test locks them to
// see whether they were connected.
class NeedyController : public ui::TableViewController {
public:
    std::weak_ptr<ui::Button> go;
    std::weak_ptr<ui::BarButtonItem> doneItem;
    std::weak_ptr<ui::Label> note;  // optional
};

// Needs what its superclass needs, and a prototype and a scene of its own.
class NeedierController : public NeedyController {};

// What the needy controllers make by identifier and reach by segue.
class PickedController : public ui::ViewController {};

// These names are built before the templates and expected messages further down that contain them.
// Globals in one source file are initialised from top to bottom, so moving them below their users
// would put empty strings there.
const std::string kNeedy = ui::StringFromClass<NeedyController>();
const std::string kNeedier = ui::StringFromClass<NeedierController>();
const std::string kPicked = ui::StringFromClass<PickedController>();

// A scene of class `className` that gives everything either class needs.
std::string sceneOf(const std::string& id, const std::string& className) {
    // The parts sit at different depths on purpose of coverage: the image view tagged 20 lies
    // inside a view, the label tagged 10 directly in the prototype, the button in the table header
    // and the bar button item outside the table. Both classes get "extra", though just the
    // subclass asks for it.
    return "  <scene id=\"" + id + "\" class=\"" + className + "\">\n"
           "    <navigationItem><barButtonItem outlet=\"doneItem\" title=\"Done\"/></navigationItem>\n"
           "    <tableView frame=\"0 0 375 667\">\n"
           "      <tableHeaderView frame=\"0 0 375 100\">"
           "<button outlet=\"go\" frame=\"0 0 100 40\"/></tableHeaderView>\n"
           "      <prototype reuseIdentifier=\"row\"><view frame=\"0 0 375 44\">"
           "<imageView tag=\"20\" frame=\"0 0 40 40\"/></view><label tag=\"10\" frame=\"50 0 100 40\"/></prototype>\n"
           "      <prototype reuseIdentifier=\"extra\"/>\n"
           "    </tableView>\n"
           "    <segue identifier=\"showPicked\" kind=\"show\" destination=\"picked\"/>\n"
           "  </scene>\n";
}

// The picked scene has two names: segues reach it by its id "picked", while the required scene is
// looked up by its identifier "picker". The broken cases below each change one piece of this text,
// so rewording an attribute here means rewording the matching `from` there.
const std::string kComplete = "<storyboard initialScene=\"needy\">\n" + sceneOf("needy", kNeedy) +
                              sceneOf("needier", kNeedier) + "  <scene id=\"picked\" identifier=\"picker\" class=\"" +
                              kPicked + "\"/>\n</storyboard>\n";

class SceneRequirementTest : public test::ToolkitTest {
protected:
    // Declares the requirements in code, to be compared with the template at load time. The
    // subclass lists just its own additions and names NeedyController as its superclass, from
    // which it is expected to take over the outlets, the "row" prototype and the segue.
    void SetUp() override {
        ToolkitTest::SetUp();
        // Of the three outlets, note alone is declared without being required, and no scene in
        // this test provides it. Each prototype part pairs a view class with the tag it must
        // carry.
        ui::ClassBuilder<NeedyController, ui::TableViewController>()
            .requiredOutlet("go", &NeedyController::go)
            .requiredOutlet("doneItem", &NeedyController::doneItem)
            .outlet("note", &NeedyController::note)
            .requiredPrototype("row", {ui::prototypePart<ui::ImageView>(20), ui::prototypePart<ui::Label>(10)})
            .requiredSegue<PickedController>("showPicked")
            .add();
        ui::ClassBuilder<NeedierController, NeedyController>()
            .requiredPrototype("extra")
            .requiredScene<PickedController>("picker")
            .add();
        ui::ClassBuilder<PickedController>().add();
    }

    // Gives null when the template is refused, with the reason left in `error`; after a successful
    // load the caller expects `error` to be empty.
    std::shared_ptr<ui::Storyboard> load(const std::string& contents, std::string& error) {
        return ui::Storyboard::storyboardWithData("Trial.storyboard", contents, error);
    }
};

TEST_F(SceneRequirementTest, ATemplateGivingEverythingLoadsAndConnectsIt) {
    std::string error;
    auto board = load(kComplete, error);
    ASSERT_TRUE(board) << error;
    EXPECT_EQ(error, "");
    // Uses the subclass scene, so that inherited and added requirements are both exercised. This
    // lookup goes by scene id, the one for "picker" below by identifier.
    auto controller = std::dynamic_pointer_cast<NeedierController>(board->instantiateViewControllerForScene("needier"));
    ASSERT_TRUE(controller);
    // Asking for the view comes before the outlets are read, because they are expected to be
    // connected once it has been made.
    controller->view();
    EXPECT_TRUE(controller->go.lock());
    EXPECT_TRUE(controller->doneItem.lock());
    EXPECT_FALSE(controller->note.lock()) << "an outlet that is not required may stay empty";
    EXPECT_TRUE(controller->tableView()->dequeueReusableCellWithIdentifier("row"));
    EXPECT_TRUE(std::dynamic_pointer_cast<PickedController>(board->instantiateViewControllerWithIdentifier("picker")));
}

// One way to break the complete template and the exact line it must produce. An empty `to` deletes
// the piece, and such rows start `from` with a space so that the remaining attributes stay
// properly separated.
struct RequirementCase {
    std::string name;
    // The first `from` in the scene `sceneId` becomes `to`.
    std::string sceneId;
    std::string from;
    std::string to;
    std::string error;
};

// googletest finds this overload and prints the case name on a failure instead of the bytes of the
// struct.
void PrintTo(const RequirementCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a googletest test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class BrokenRequirementTest : public SceneRequirementTest, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(BrokenRequirementTest, IsRefusedWithOneLine) {
    std::string error;
    const auto& c = GetParam();
    // A load that wrongly succeeds does not end the test, so the message is compared as well. It
    // is compared whole, which also catches a second complaint added to the line.
    EXPECT_EQ(load(test::editScene(kComplete, c.sceneId, c.from, c.to), error), nullptr);
    EXPECT_EQ(error, c.error);
}

// Each message begins with the file name that load() passes in, then the scene id and the class.
// For the subclass it names the subclass, even when the requirement was declared by its
// superclass.
const std::string kNeedyLine = "Trial.storyboard: scene \"needy\": " + kNeedy + " ";
const std::string kNeedierLine = "Trial.storyboard: scene \"needier\": " + kNeedier + " ";

// Rows for "needier" leave the "needy" scene intact, so the line must name the subclass. Changing
// the class or kind of "picked" also spoils the segues leading to it, yet the identifier line is
// expected, so those rows depend on which failure is reported first. Names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Templates, BrokenRequirementTest,
    ::testing::Values(
        RequirementCase{"OutletNotConnected", "needy", " outlet=\"go\"", "",
                        kNeedyLine + "needs outlet \"go\" connected to a Button"},
        RequirementCase{"OutletConnectedToAnotherClass", "needy", "<button outlet=\"go\"", "<label outlet=\"go\"",
                        kNeedyLine + "needs outlet \"go\" connected to a Button"},
        RequirementCase{"BarButtonItemOutletNotConnected", "needy", " outlet=\"doneItem\"", "",
                        kNeedyLine + "needs outlet \"doneItem\" connected to a BarButtonItem"},
        RequirementCase{"PrototypeMissing", "needy", "reuseIdentifier=\"row\"", "reuseIdentifier=\"line\"",
                        kNeedyLine + "needs a prototype \"row\" in its root view"},
        RequirementCase{"PartMissing", "needy", " tag=\"20\"", "",
                        kNeedyLine + "needs prototype \"row\" to hold an ImageView tagged 20"},
        RequirementCase{"PartOfAnotherClass", "needy", "<label tag=\"10\"", "<view tag=\"10\"",
                        kNeedyLine + "needs prototype \"row\" to hold a Label tagged 10"},
        RequirementCase{"SubclassLacksItsOwnPrototype", "needier", "reuseIdentifier=\"extra\"",
                        "reuseIdentifier=\"other\"", kNeedierLine + "needs a prototype \"extra\" in its root view"},
        RequirementCase{"SubclassLacksAnInheritedOutlet", "needier", " outlet=\"go\"", "",
                        kNeedierLine + "needs outlet \"go\" connected to a Button"},
        RequirementCase{"NoSceneWithTheIdentifier", "picked", " identifier=\"picker\"", " identifier=\"chooser\"",
                        kNeedierLine + "needs a scene with identifier \"picker\" that is a " + kPicked},
        RequirementCase{"SceneWithTheIdentifierOfAnotherClass", "picked", " class=\"" + kPicked + "\"", "",
                        kNeedierLine + "needs a scene with identifier \"picker\" that is a " + kPicked},
        RequirementCase{"NavigationSceneWithTheIdentifier", "picked", " class=\"" + kPicked + "\"",
                        " kind=\"navigationController\" root=\"needy\"",
                        kNeedierLine + "needs a scene with identifier \"picker\" that is a " + kPicked},
        RequirementCase{"SegueMissing", "needy", "identifier=\"showPicked\"", "identifier=\"showOther\"",
                        kNeedyLine + "needs a segue \"showPicked\" to a " + kPicked},
        RequirementCase{"SegueToASceneOfAnotherClass", "needy", "destination=\"picked\"", "destination=\"needier\"",
                        kNeedyLine + "needs a segue \"showPicked\" to a " + kPicked},
        RequirementCase{"SubclassLacksAnInheritedSegue", "needier", "identifier=\"showPicked\"",
                        "identifier=\"showOther\"",
                        kNeedierLine + "needs a segue \"showPicked\" to a " + kPicked}),
    [](const auto& info) { return info.param.name; });

// The controller would make a root view of its own, without the outlets and
// prototypes, so a scene without views owes the same.
TEST_F(SceneRequirementTest, ASceneWithoutViewsIsRefusedToo) {
    std::string error;
    // Nothing the class requires is here, neither views, prototype nor segue, yet a single line is
    // expected, about "go", the requirement declared first.
    const std::string bare =
        "<storyboard initialScene=\"bare\"><scene id=\"bare\" class=\"" + kNeedy + "\"/></storyboard>";
    EXPECT_EQ(load(bare, error), nullptr);
    EXPECT_EQ(error, "Trial.storyboard: scene \"bare\": " + kNeedy + " needs outlet \"go\" connected to a Button");
}

}  // namespace
