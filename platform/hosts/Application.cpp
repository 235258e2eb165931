/*
 * Turns a command line into a running application, either in a window or driven by a script with
 * no window. ApplicationMain parses the options, reads and parses a headless script, then sets up
 * the process-wide state (bundle root, fonts, class registry, screen) before it creates the
 * application, its delegate and the first window. The application goes into a shared slot that
 * sharedApplication reads from then on. Control then stays in the script runner or the window
 * backend until it returns its status, which becomes the exit status once the delegate has been
 * told of termination. Bad options and unusable scripts end with 2, failures to set up the
 * application with 1.
 */
#include "platform/hosts/Application.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/controllers/ViewController.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/Script.h"
#include "platform/hosts/WindowBackend.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RunLoop.h"
#include "platform/template/Storyboard.h"
#include "platform/template/ToolkitClasses.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

#ifndef TENLINES_DEFAULT_RESOURCES
// Used unless the build defines its own path. Being relative, it is looked up from the directory
// the program is started in.
#define TENLINES_DEFAULT_RESOURCES "resources"
#endif

namespace ui {

namespace {
// Printed after an error message, while --help prints the text CLI11 generates, so a new option
// has to be added here by hand too.
constexpr const char* kUsage =
    "usage: tenlines [--headless --script FILE|-] [--out DIR] [--resources DIR] [--scale S] [--size WxH] "
    "[--config FILE] [--shared] [--frame-stats]";

// A static inside a function is built on first use, so code that runs during static initialisation
// can reach the slot as well.
std::shared_ptr<Application>& sharedSlot() {
    static std::shared_ptr<Application> application;
    return application;
}

std::optional<Size> parseSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    try {
        // The count of characters stod consumed must match each part, which refuses trailing text:
        // "375x667x2" splits at the first x, the second part "667x2" has 5 characters but stod
        // uses 3, so there is no size.
        std::size_t used = 0;
        double width = std::stod(text.substr(0, x), &used);
        if (used != x) return std::nullopt;
        double height = std::stod(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return std::nullopt;
        if (width < 100 || height < 100 || width > 4096 || height > 4096) return std::nullopt;
        // Reached only when both halves parsed; a half that is empty or not a number makes stod
        // throw, which ends in the same absent result.
        return Size{width, height};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Returns -1 when the program should go on, otherwise the exit status to end with: 0 after
// printing help, 2 after a usage error. Options may already be partly filled in when it fails.
int parseApplicationOptions(int argc, char** argv, ApplicationOptions& options) {
    CLI::App cli("Tenlines: collaborative sketching. Opens a phone-sized window, or runs a script headless.",
                 "tenlines");
    std::string size = "375x667";
    // Bound to plain strings so that an empty one means the option was not given, and the value
    // already in `options` is kept.
    std::string config, resources, out;
    cli.add_flag("--headless", options.headless, "Run without a window, driven by --script");
    cli.add_option("--script", options.script, "Script to run headless: a file, or - for standard input")
        ->option_text("FILE|-");
    cli.add_option("--out", out, "Folder for screenshots and dumps (default: out)")->option_text("DIR");
    cli.add_option("--resources", resources, "Resource folder (default: the shipped resources)")->option_text("DIR");
    cli.add_option("--scale", options.scale, "Pixels per point, 1 to 4 (default: 2)")->option_text("S");
    cli.add_option("--size", size, "Screen size in points (default: 375x667)")->option_text("WxH");
    cli.add_flag("--frame-stats", options.frameStats,
                 "In the window: print the frame count and finger-move-to-window times on exit");
    cli.add_option("--config", config, "Settings file (default: $XDG_CONFIG_HOME/tenlines/config)")
        ->option_text("FILE");
    cli.add_flag("--shared", options.shared,
                 "Shared mode: the feed, sketches, session setup, invites and profile come from the sketch server, "
                 "and the turn's lines are sent to it (also on with shared = true or TENLINES_SHARED=1)");
    cli.footer(
        "Settings: server, username and password, as \"key = value\" lines in the settings file,\n"
        "overridden by the environment variables TENLINES_SERVER, TENLINES_USERNAME and TENLINES_PASSWORD.\n"
        "Without them Tenlines starts without logging in. Shared mode needs all three.");
    try {
        // CallForHelp derives from ParseError, so its handler has to come first or --help would be
        // reported as an error.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "tenlines: " << error.what() << '\n' << kUsage << '\n';
        return 2;
    }
    // Returns the status as well as printing, so each check can report and leave in one statement.
    auto bad = [](const std::string& message) {
        std::cerr << "tenlines: " << message << '\n' << kUsage << '\n';
        return 2;
    };
    auto parsedSize = parseSize(size);
    if (!parsedSize) return bad("--size must be WxH in points, each 100 to 4096, not \"" + size + "\"");
    options.size = *parsedSize;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(options.scale >= 1 && options.scale <= 4)) return bad("--scale must be between 1 and 4");
    if (options.headless && options.script.empty()) return bad("--headless needs --script FILE (or - for standard input)");
    if (!options.headless && !options.script.empty()) return bad("--script needs --headless");
    if (!out.empty()) options.outDirectory = out;
    options.resources = resources.empty() ? std::filesystem::path(TENLINES_DEFAULT_RESOURCES) : std::filesystem::path(resources);
    if (!config.empty()) options.configFile = config;
    // With an error code is_directory does not throw; a path that cannot be examined counts as no
    // directory.
    std::error_code error;
    if (!std::filesystem::is_directory(options.resources, error))
        return bad("resource folder " + options.resources.string() + " does not exist");
    return -1;
}

namespace {
// Absent only when a file cannot be opened; an empty file or empty standard input gives an empty
// string. Standard input is read to its end.
std::optional<std::string> readScript(const std::string& source) {
    std::ostringstream text;
    if (source == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(source);
    if (!in) return std::nullopt;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

// Makes a plain Application if none was set. The slot owns the object, so a reference from here
// can outlive it once setShared puts in another.
Application& Application::sharedApplication() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<Application>();
    return *slot;
}

void Application::setShared(std::shared_ptr<Application> application) { sharedSlot() = std::move(application); }

int ApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                    const std::string& delegateClassName) {
    ApplicationOptions options;
    // Zero counts as finished too, since help has then been printed.
    if (int status = parseApplicationOptions(argc, argv, options); status >= 0) return status;

    // A headless script is read and checked before anything starts.
    std::optional<Script> script;
    if (options.headless) {
        auto text = readScript(options.script);
        if (!text) {
            std::cerr << "tenlines: cannot read script " << options.script << '\n';
            return 2;
        }
        std::string error;
        script = Script::parse(*text, error);
        if (!script) {
            std::cerr << "tenlines: " << error << '\n';
            return 2;
        }
    }

    Bundle::mainBundle().setRoot(options.resources);
    // A font that fails to register is reported, but startup goes on.
    for (const auto& problem : FontRegistry::shared().registerFontsIn(options.resources / "fonts"))
        std::cerr << "tenlines: " << problem << '\n';
    registerToolkitClasses();

    // The run loop and the HeadlessRunner below share this one clock, so both see the same time.
    // With a window it is never installed.
    auto clock = std::make_shared<VirtualClock>();
    if (options.headless) RunLoop::shared().setClock(clock);
    Screen::mainScreen().configure(options.size, options.scale);

    // The cast gives null for an object of another type, so a wrong class name ends in the error
    // below; the plain Application cannot be null.
    std::shared_ptr<Application> application =
        principalClassName ? std::dynamic_pointer_cast<Application>(ClassRegistry::shared().create(*principalClassName))
                           : std::make_shared<Application>();
    if (!application) {
        std::cerr << "tenlines: \"" << principalClassName.value_or("") << "\" is not an application class\n";
        return 1;
    }
    // Options are set and the application shared before the delegate is created, so a delegate
    // that asks for sharedApplication gets this one, not a default made on demand.
    application->setOptions(options);
    Application::setShared(application);
    auto delegate = std::dynamic_pointer_cast<ApplicationDelegate>(ClassRegistry::shared().create(delegateClassName));
    if (!delegate) {
        std::cerr << "tenlines: \"" << delegateClassName << "\" is not a registered application delegate\n";
        return 1;
    }
    application->setDelegate(delegate);

    std::string error;
    auto storyboard = Storyboard::storyboardWithName("Main", error);
    if (!storyboard) {
        std::cerr << "tenlines: " << error << '\n';
        return 1;
    }
    auto window = Window::create(Screen::mainScreen().bounds());
    window->setBackgroundColor(Color::whiteColor());
    // The delegate holds the window before its launch handler runs, so the handler can already use
    // it.
    delegate->setWindow(window);
    auto firstScreen = storyboard->instantiateInitialViewController();
    delegate->didFinishLaunchingWithOptions(*application, std::nullopt);
    // The first screen's views load after the launch handler, as on the
    // phone, so the bar look set there reaches its bars too.
    window->setRootViewController(firstScreen);
    window->makeKeyAndVisible();

    int status = 0;
    if (options.headless) {
        HeadlessRunner runner(options.outDirectory, clock);
        // The script is present here, because the headless branch above returned if reading or
        // parsing failed.
        status = runner.run(*script);
        if (status != HeadlessRunner::kExitOk) std::cerr << "tenlines: " << runner.error() << '\n';
    } else {
        status = WindowBackend::run({.frameStats = options.frameStats}, error);
        if (status != 0) std::cerr << "tenlines: " << error << '\n';
    }
    // Runs after a failed run as well, but not after the early returns above, where launching
    // never happened.
    delegate->applicationWillTerminate(*application);
    std::cout.flush();
    return status;
}

}  // namespace ui
