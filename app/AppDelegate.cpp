/*
 * Styles the navigation bar and toolbar and turns on the keyboard manager at launch, then starts a
 * login if the settings are complete. The launch method returns true however the account step
 * ends, so bad settings never stop the program. In the account step the loaded settings lead to a
 * login, and in shared mode also to a new source for the social screens.
 */
#include "app/AppDelegate.h"

#include <iostream>

#include "app/Settings.h"
#include "client/AccountManager.h"
#include "client/SharingClient.h"
#include "platform/controllers/KeyboardManager.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Toolbar.h"
#include "screens/SocialSource.h"
#include "shared/ServerSocialSource.h"

namespace {
const ui::Color kBarColor = ui::Color::colorWithRedGreenBlueAlpha(0.46, 0.43, 0.81, 1.0);
constexpr const char* kTitleFontName = "AmaticSC-Bold";
constexpr double kTitleFontSize = 30.0;

// Reads the account settings and starts the login on the worker; settings
// that are missing or wrong are reported on standard error and skip it. In
// shared mode the social screens then go to the sketch server as that user.
void loginWithConfiguredAccount(const ui::Application& application) {
    std::optional<std::string> configFile;
    // With no file option configFile stays empty, which makes loadSettings try the default paths;
    // there a missing file is no error, while a missing file named by the option is.
    if (application.options().configFile) configFile = application.options().configFile->string();
    SettingsLoad load = loadSettings(configFile, processEnvironment);
    for (const auto& warning : load.warnings) std::cerr << "tenlines: " << warning << '\n';
    for (const auto& error : load.errors) std::cerr << "tenlines: " << error << '\n';
    const Settings& settings = load.settings;
    const bool shared = Settings::sharedModeOn(settings, application.options());
    if (!settings.canLogin()) {
        if (shared) std::cerr << "tenlines: shared mode needs an account on a sketch server; showing the samples\n";
        return;
    }
    // Comes before the login, which is handed only the name and password. The dereferences here
    // and below rely on the canLogin check above.
    AccountManager::setServerBaseAddress(*settings.server);
    auto account = AccountManager::sharedInstance();
    account->login(*settings.username, *settings.password);
    if (!shared) return;
    // Client and login share one account object.
    auto client = std::make_shared<SharingClient>(account, *settings.username, *settings.password);
    SocialSource::setCurrent(std::make_shared<ServerSocialSource>(client, *settings.username, *settings.server));
}
}  // namespace

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application& application,
                                                const std::optional<ui::LaunchOptions>&) {
    auto& navigationBar = ui::NavigationBar::appearance();
    navigationBar.setBarTintColor(kBarColor);
    navigationBar.setTitleTextAttributes(
        {ui::Color::whiteColor(), ui::Font::fontWithName(kTitleFontName, kTitleFontSize)});
    navigationBar.setTintColor(ui::Color::whiteColor());

    auto& toolbar = ui::Toolbar::appearance();
    toolbar.setBarTintColor(kBarColor);
    toolbar.setTintColor(ui::Color::whiteColor());

    ui::KeyboardManager::sharedManager()->setEnabled(true);

    loginWithConfiguredAccount(application);
    return true;
}
