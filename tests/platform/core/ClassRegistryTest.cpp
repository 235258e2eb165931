// Classes are named without the toolkit's namespace, so a toolkit class and a
// system class can share a name; the registry must never treat one as the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ViewController.h"
#include "platform/controllers/TableViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/views/Button.h"
#include "screens/FeedTableViewController.h"
#include "screens/FriendPickerTableViewController.h"
#include "screens/SessionSetupTableViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

class ClassRegistryTest : public test::ToolkitTest {};

// A toolkit controller's subclass, and a subclass of that, each registered
// with its C++ base.
class Drawer : public ui::TableViewController {
public:
    int opened = 0;
    void open(const std::shared_ptr<ui::Object>&) { ++opened; }
};
class SideDrawer : public Drawer {};

// Derives from the toolkit's controller, whose name the start screen shares.
class PlainScreen : public ui::ViewController {};

TEST_F(ClassRegistryTest, AToolkitControllerIsNotTakenForTheStartScreenOfTheSameName) {
    auto button = ui::Button::create();
    ui::ViewController plain;
    ASSERT_EQ(plain.className(), ui::StringFromClass<::ViewController>());

    EXPECT_FALSE(ui::ClassRegistry::shared().setOutlet(plain, "beginButton", button));

    ::ViewController start;
    EXPECT_TRUE(ui::ClassRegistry::shared().setOutlet(start, "beginButton", button));
    EXPECT_EQ(start.beginButton.lock(), button);
}

TEST_F(ClassRegistryTest, TheSuperclassIsTheNameOfTheBaseType) {
    ui::ClassBuilder<Drawer, ui::TableViewController>().action("open:", &Drawer::open).add();
    ui::ClassBuilder<SideDrawer, Drawer>().add();
    struct Case {
        std::string className, superclassName;
    };
    const std::vector<Case> cases{
        {ui::StringFromClass<Drawer>(), "TableViewController"},
        {ui::StringFromClass<SideDrawer>(), ui::StringFromClass<Drawer>()},
        {"FeedTableViewController", "TableViewController"},
        {"SessionSetupTableViewController", "FriendPickerTableViewController"},
        {"Button", "View"},
        {"ViewController", ""},  // the start screen registers with no base
        {"TableViewController", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const ui::ClassInfo* info = ui::ClassRegistry::shared().find(c.className);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->superclassName, c.superclassName);
    }

    // The subclass answers the action its base registered, reached by that name.
    auto side = std::make_shared<SideDrawer>();
    ASSERT_TRUE(ui::ClassRegistry::shared().respondsToSelector(*side, "open:"));
    EXPECT_TRUE(ui::ClassRegistry::shared().performAction(*side, "open:", nullptr));
    EXPECT_EQ(side->opened, 1);
    EXPECT_EQ(ui::ClassRegistry::shared().lineage(*side).size(), 3u);
}

TEST_F(ClassRegistryTest, ASuperclassNameHeldByAnotherTypeEndsTheChain) {
    // "ViewController" is the start screen's registered name; the toolkit's
    // controller, PlainScreen's real base, is not the start screen.
    ui::ClassBuilder<PlainScreen, ui::ViewController>().add();
    ASSERT_EQ(ui::ClassRegistry::shared().find(ui::StringFromClass<PlainScreen>())->superclassName, "ViewController");
    PlainScreen plain;
    EXPECT_FALSE(ui::ClassRegistry::shared().setOutlet(plain, "beginButton", ui::Button::create()));
    EXPECT_EQ(ui::ClassRegistry::shared().lineage(plain).size(), 1u);
}

}  // namespace
