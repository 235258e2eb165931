#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/PlainCairo.h"
#include "drawing/WhiteboardView.h"
#include "model/Line.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/views/ImageContext.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

// A white canvas filling a 375 x 667 screen at scale 3, holding ten finished
// lines of `pointsPerLine` points each that wander across most of it (the
// same curves whatever the count, so more points only make them denser),
// painted once. Removed from the screen again when it goes.
class BusyCanvas {
public:
    static constexpr ui::Size kScreenSize{375, 667};
    static constexpr double kScale = 3;
    static constexpr int kLines = 10;

    explicit BusyCanvas(int pointsPerLine) : pointsPerLine_(pointsPerLine) {
        ui::Screen::mainScreen().configure(kScreenSize, kScale);
        window_ = ui::Window::create({{0, 0}, kScreenSize});
        ui::Screen::mainScreen().addWindow(window_);
        canvas_ = std::make_shared<WhiteboardView>(window_->bounds());
        canvas_->setBackgroundColor(ui::Color::whiteColor());
        window_->addSubview(canvas_);
        for (int line = 0; line < kLines; ++line) drawWanderingLine(line);
        ui::Screen::mainScreen().displayAll();
    }
    ~BusyCanvas() { ui::Screen::mainScreen().removeWindow(window_.get()); }

    WhiteboardView& canvas() { return *canvas_; }

    // Draws finished line `line` (0 to kLines - 1) with one finger, the
    // screen repainted once at the end.
    void drawWanderingLine(int line) {
        canvas_->setCurrentLineWidth(3 + 3 * (line % 3));
        for (int i = 0; i < pointsPerLine_; ++i) {
            const double t = static_cast<double>(i) / pointsPerLine_;
            const ui::Point p{187.5 + 160 * std::sin(t * 19 + line), 333 + 300 * std::cos(t * 7 + line * 0.5)};
            touch(i == 0 ? ui::TouchPhase::Began : ui::TouchPhase::Moved, p);
        }
        touch(ui::TouchPhase::Ended, {0, 0});
        ui::Screen::mainScreen().displayIfNeeded();
    }

    // One finger event at `point` (window space).
    void touch(ui::TouchPhase phase, ui::Point point) { window_->sendTouch(phase, point, time_ += 0.001); }

    // Where a finger circling in a small loop is at its step `step`: 2 points
    // a step, 126 steps a loop.
    static ui::Point loopPoint(long step) {
        return {150 + 40 * std::cos(step * 0.05), 300 + 40 * std::sin(step * 0.05)};
    }

    // plainCairoMilliseconds of every line now on the canvas, the one in
    // progress included, at the canvas's size and scale.
    double plainCairoMilliseconds() const {
        std::vector<std::shared_ptr<Line>> lines = canvas_->lines();
        if (canvas_->currentLine()) lines.push_back(canvas_->currentLine());
        return ::plainCairoMilliseconds(lines, kScreenSize, kScale);
    }

private:
    int pointsPerLine_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<WhiteboardView> canvas_;
    double time_ = 0;
};

// The timed part of each iteration of a manually timed bench, and its mean
// against a reference measured in the same run.
class TimedPart {
public:
    // Runs `body` and makes its time the iteration's.
    template <class Body>
    void add(benchmark::State& state, Body&& body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total_ += seconds;
        ++count_;
    }
    // Reports the mean timed part over `referenceMilliseconds` as `counter`.
    void reportAgainst(benchmark::State& state, const char* counter, double referenceMilliseconds) const {
        if (count_ > 0) state.counters[counter] = total_ / count_ * 1000 / referenceMilliseconds;
    }

private:
    double total_ = 0;
    long count_ = 0;
};
