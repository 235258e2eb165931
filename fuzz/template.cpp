// The screen template loader, fed the input as the template's contents, with
// the shipped resources as the bundle for its pictures. A template that loads
// is then started as the application starts it: its first screen becomes the
// root of a window on the screen and a frame is laid out and painted. Then
// everything is taken down again, the worker's picture loads included, so the
// next input starts from an empty screen.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ApplicationClasses.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RunLoop.h"
#include "platform/template/Storyboard.h"
#include "platform/template/ToolkitClasses.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

namespace {

const auto virtualClock = std::make_shared<ui::VirtualClock>();

// Runs frames of the virtual clock until nothing animates, the main queue is
// empty and the worker has handed back all it was given; while only the
// worker is busy, waits for it. (libFuzzer's -timeout ends a wait that never
// does.)
void settle() {
    for (;;) {
        ui::RunLoop::shared().runOnce();
        const bool workerIdle = ui::BackgroundActivity::shared().idle();
        if (workerIdle && ui::RunLoop::shared().isIdle()) return;
        if (!ui::RunLoop::shared().isIdle())
            virtualClock->advance(1.0 / 60);
        else
            ui::BackgroundActivity::shared().waitUntilIdle(std::chrono::steady_clock::now() + std::chrono::hours(1));
    }
}

void removeAllWindows() {
    ui::Screen& screen = ui::Screen::mainScreen();
    // Copy: removal changes the list.
    const auto windows = screen.windows();
    for (const auto& window : windows) screen.removeWindow(window.get());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path resources = TENLINES_RESOURCES;
    ui::Bundle::mainBundle().setRoot(resources);
    // As the application does, a font that does not register is named and
    // loading goes on.
    for (const auto& problem : ui::FontRegistry::shared().registerFontsIn(resources / "fonts"))
        std::fprintf(stderr, "fuzz_template: %s\n", problem.c_str());
    ui::registerToolkitClasses();
    registerApplicationClasses();
    ui::RunLoop::shared().setClock(virtualClock);
    // The template's screen, at one pixel per point to paint quickly.
    ui::Screen::mainScreen().configure({375, 667}, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto board = ui::Storyboard::storyboardWithData("Fuzz.storyboard", fuzz::bytes(data, size), error);
    if (!board) {
        if (error.empty()) fuzz::finding("a template was refused without a reason");
        return 0;
    }
    {
        auto window = ui::Window::create(ui::Screen::mainScreen().bounds());
        window->setRootViewController(board->instantiateInitialViewController());
        window->makeKeyAndVisible();
        ui::RunLoop::shared().runOnce();
    }
    removeAllWindows();
    settle();
    return 0;
}
