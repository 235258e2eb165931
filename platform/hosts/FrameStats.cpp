/*
 * Holds move arrivals until a present turns them into latencies or an empty frame drops them, then
 * sums up the latencies as text.
 */
#include "platform/hosts/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace ui {

void FrameStats::moveArrived(double time) { pendingMoves_.push_back(time); }

void FrameStats::frameShowedNothing() { pendingMoves_.clear(); }

void FrameStats::presented(double time) {
    ++frames_;
    for (double arrival : pendingMoves_) moveToPresent_.push_back((time - arrival) * 1000);
    pendingMoves_.clear();
}

std::string FrameStats::summary() const {
    std::string text = "frames presented: " + std::to_string(frames_);
    if (moveToPresent_.empty()) return text;
    // Sorting a copy keeps the stored latencies in the order of the moves.
    auto sorted = moveToPresent_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    // The early return rules out zero values, so an even count has two middle ones: 2, 4, 6, 9
    // gives 5.
    const double median = sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    char figures[160];
    std::snprintf(figures, sizeof figures, "; finger move to present: median %.2f ms, slowest %.2f ms over %zu moves",
                  median, sorted.back(), sorted.size());
    return text + figures;
}

}  // namespace ui
