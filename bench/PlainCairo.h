#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "drawing/LineRenderer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/views/ImageContext.h"

// Milliseconds plain Cairo takes to stroke `lines` (shared pointers to
// lines), each whole, onto a white picture of `size` points at `scale`, and
// to take the picture: the reference the canvas benches report against. The
// fastest of a few runs.
template <class LinePointer>
double plainCairoMilliseconds(const std::vector<LinePointer>& lines, ui::Size size, double scale) {
    double fastest = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        ui::GraphicsBeginImageContextWithOptions(size, true, scale);
        ui::GraphicsContext& context = *ui::GraphicsGetCurrentContext();
        context.setFillColor(ui::Color::whiteColor());
        context.fillRect({{0, 0}, size});
        for (const auto& line : lines) strokeLine(context, *line);
        benchmark::DoNotOptimize(ui::GraphicsGetImageFromCurrentImageContext());
        ui::GraphicsEndImageContext();
        fastest = std::min(fastest,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest;
}
