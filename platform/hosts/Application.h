#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/views/Responder.h"

namespace ui {

class Application;
class Window;

using LaunchOptions = std::map<std::string, std::string>;

// What the application object tells its delegate. The delegate is made by
// ApplicationMain from its registered class name and kept for the process.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual std::shared_ptr<Window> window() const = 0;
    virtual void setWindow(const std::shared_ptr<Window>& window) = 0;

    virtual bool didFinishLaunchingWithOptions(Application& application, const std::optional<LaunchOptions>& options) = 0;
    virtual void applicationWillResignActive(Application& application) = 0;
    virtual void applicationDidEnterBackground(Application& application) = 0;
    virtual void applicationWillEnterForeground(Application& application) = 0;
    virtual void applicationDidBecomeActive(Application& application) = 0;
    virtual void applicationWillTerminate(Application& application) = 0;
};

// How the program was started (command-line options).
struct ApplicationOptions {
    bool headless = false;
    std::string script;                 // a file, or "-" for standard input
    std::filesystem::path outDirectory = "out";
    std::filesystem::path resources;
    double scale = 2;
    Size size{375, 667};
    std::optional<std::filesystem::path> configFile;
    bool frameStats = false;            // window: print frame timing at exit
    bool shared = false;                // shared mode: the screens and turns run against the server
};

class Application : public Responder {
public:
    // The one application object (valid once ApplicationMain made it).
    static Application& sharedApplication();

    ApplicationDelegate* delegate() const { return delegate_.get(); }
    const ApplicationOptions& options() const { return options_; }

    // ApplicationMain use.
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    void setOptions(ApplicationOptions options) { options_ = std::move(options); }
    static void setShared(std::shared_ptr<Application> application);

private:
    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationOptions options_;
};

// Parses the command line into `options`. Returns -1 when the program should
// go on, else the exit status, the help or the problem (with the usage line)
// having been printed.
int parseApplicationOptions(int argc, char** argv, ApplicationOptions& options);

// Parses the command line, makes the application object (of
// `principalClassName`, or Application) and its delegate, loads the template
// "Main" with the window and its first screen, calls the launch handler,
// shows the first screen (its views load then, so bars take the look the
// handler set), then runs the loop: a window, or a headless script. Returns
// the process's exit status.
int ApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                    const std::string& delegateClassName);

}  // namespace ui
