#pragma once

#include <functional>

namespace ui {

// Queues `work` on the single serial worker thread and returns at once. Items
// run one at a time in the order queued. After an item's work has finished,
// its completion (unless empty) is posted to the main queue, so completions
// run on the interface thread in the same order. An empty work does nothing.
//
// BackgroundActivity counts the item from the moment it is queued until
// its completion is on the main queue. Work must not throw.
void runInBackground(std::function<void()> work, std::function<void()> completion);

}  // namespace ui
