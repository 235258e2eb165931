// Classes are named without the toolkit's namespace, so a toolkit class and a
// system class can share a name; the registry must never treat one as the other.
#include <gtest/gtest.h>

#include "app/ViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/views/Button.h"
#include "support/ToolkitEnvironment.h"

namespace {

class ClassRegistryTest : public test::ToolkitTest {};

TEST_F(ClassRegistryTest, AToolkitControllerIsNotTakenForTheStartScreenOfTheSameName) {
    auto button = ui::Button::create();
    ui::ViewController plain;
    ASSERT_EQ(plain.className(), ui::StringFromClass<::ViewController>());

    EXPECT_FALSE(ui::ClassRegistry::shared().setOutlet(plain, "beginButton", button));

    ::ViewController start;
    EXPECT_TRUE(ui::ClassRegistry::shared().setOutlet(start, "beginButton", button));
    EXPECT_EQ(start.beginButton.lock(), button);
}

}  // namespace
