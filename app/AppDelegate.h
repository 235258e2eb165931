/*
 * Receives the application's launch and life-cycle calls and keeps a shared reference to its
 * window. Only the launch call does any work; the other life-cycle handlers are deliberately empty
 * overrides.
 */
#pragma once

#include <memory>
#include <optional>

#include "platform/hosts/Application.h"
#include "platform/views/Responder.h"

namespace ui {
class Window;
}

// The application delegate: when launching has finished it sets up the
// application and returns true.
class AppDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(const std::shared_ptr<ui::Window>& window) override { window_ = window; }

    bool didFinishLaunchingWithOptions(ui::Application& application,
                                       const std::optional<ui::LaunchOptions>& options) override;
    void applicationWillResignActive(ui::Application&) override {}
    void applicationDidEnterBackground(ui::Application&) override {}
    void applicationWillEnterForeground(ui::Application&) override {}
    void applicationDidBecomeActive(ui::Application&) override {}
    void applicationWillTerminate(ui::Application&) override {}

private:
    // Null until setWindow is called; window() hands out a further owner, so the window can
    // outlive this delegate.
    std::shared_ptr<ui::Window> window_;
};
