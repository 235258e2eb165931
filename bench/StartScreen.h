#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchToolkit.h"
#include "platform/controllers/ViewController.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

// The start screen from the shipped template, on a window filling a screen
// of the given scale, fully painted and laid out; removed from the screen
// again when it goes. `program` names the bench in messages.
class StartScreen {
public:
    StartScreen(const char* program, double scale) {
        setUpBenchToolkit(program);
        ui::Screen::mainScreen().configure({375, 667}, scale);
        std::string error;
        auto board = ui::Storyboard::storyboardWithName("Main", error);
        if (!board) {
            std::fprintf(stderr, "%s: %s\n", program, error.c_str());
            std::exit(1);
        }
        window_ = ui::Window::create(ui::Screen::mainScreen().bounds());
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->setRootViewController(board->instantiateInitialViewController());
        window_->makeKeyAndVisible();
        ui::Screen::mainScreen().displayAll();
        // Let layout settle so each measured frame does only its own work.
        while (ui::Screen::mainScreen().displayIfNeeded() > 0) {
        }
    }
    ~StartScreen() { ui::Screen::mainScreen().removeWindow(window_.get()); }
    StartScreen(const StartScreen&) = delete;
    StartScreen& operator=(const StartScreen&) = delete;

    ui::Window& window() { return *window_; }

private:
    std::shared_ptr<ui::Window> window_;
};
