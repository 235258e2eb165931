// The launch handler: bar appearance for bars made afterwards, the keyboard
// manager switched on, and the login queued with the configured account.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "client/AccountManager.h"
#include "platform/controllers/KeyboardManager.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Screen.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/ConsoleCapture.h"
#include "support/TestHttpServer.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace {

// Expected both as the bars' tint property and as the pixel drawn on screen, so a new tint in the
// app has to be copied here.
const ui::Color kBarColor{0.46, 0.43, 0.81, 1.0};

class AppDelegateTest : public test::ToolkitTest {
protected:
    // Runs the launch handler with the settings file `config` and no
    // account settings from the environment.
    bool launch(const std::string& config, const std::optional<ui::LaunchOptions>& options) {
        // The environment overrides the file, so a variable left in the shell that runs the tests
        // would replace what `config` says. They stay unset for the rest of the process.
        for (const char* name : {"TENLINES_SERVER", "TENLINES_USERNAME", "TENLINES_PASSWORD"}) unsetenv(name);
        auto path = scratch_.write("config", config);
        ui::ApplicationOptions applicationOptions;
        applicationOptions.configFile = path;
        application_.setOptions(applicationOptions);
        return delegate_->didFinishLaunchingWithOptions(application_, options);
    }

    // Declared first and so destroyed last: the delegate and the application are gone before the
    // folder that holds their config file.
    test::ScratchDirectory scratch_;
    ui::Application application_;
    std::shared_ptr<AppDelegate> delegate_ = std::make_shared<AppDelegate>();
};

TEST_F(AppDelegateTest, BarsMadeAfterLaunchTakeTheAppearance) {
    // The empty file gives no account, and launching must succeed all the same.
    ASSERT_TRUE(launch("", ui::LaunchOptions{{"url", "tenlines://sketch/7"}}));

    auto bar = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 375, ui::NavigationBar::kHeight));
    EXPECT_EQ(bar->barTintColor(), kBarColor);
    EXPECT_EQ(bar->tintColor(), ui::Color::whiteColor());
    EXPECT_EQ(bar->titleLabel()->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(bar->titleLabel()->font().fontName(), "AmaticSC-Bold");
    EXPECT_EQ(bar->titleLabel()->font().pointSize(), 30.0);

    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, 375, ui::Toolbar::kHeight));
    EXPECT_EQ(toolbar->barTintColor(), kBarColor);
    EXPECT_EQ(toolbar->tintColor(), ui::Color::whiteColor());

    // And on screen: the bar's fill and its title's ink.
    auto window = test::ToolkitEnvironment::makeScreenWindow();
    bar->setTitle("Feed");
    window->addSubview(bar);
    ui::Screen::mainScreen().displayAll();
    auto shot = ui::Screen::mainScreen().snapshot();
    // Compared with a tolerance, since a component such as 0.46 need not survive exactly in a
    // drawn pixel.
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {10, 22}), kBarColor));
}

TEST_F(AppDelegateTest, LaunchSwitchesTheKeyboardManagerOn) {
    // The manager is shared by the whole process: an earlier launch may have left it on, and the
    // check below would then pass without this one doing anything.
    ui::KeyboardManager::sharedManager()->setEnabled(false);
    ASSERT_TRUE(launch("", std::nullopt));
    EXPECT_TRUE(ui::KeyboardManager::sharedManager()->isEnabled());
}

TEST_F(AppDelegateTest, LaunchWithNothingListeningPrintsTheFailureAndReturnsAtOnce) {
    test::ConsoleCapture console;
    auto address = test::TestHttpServer::unusedAddress();
    // Launching succeeds although the login cannot: the login is still queued when the handler
    // returns, and its failure is printed once the run loop below has run it.
    ASSERT_TRUE(launch("server = " + address + "\nusername = ann\npassword = secret\n", std::nullopt));
    ASSERT_TRUE(test::TestRunLoop::runUntilIdle());
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Failed to login."});
    EXPECT_FALSE(AccountManager::sharedInstance()->userId().has_value());
}

}  // namespace
