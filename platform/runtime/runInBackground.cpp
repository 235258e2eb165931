#include "platform/runtime/runInBackground.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <pthread.h>

#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/MainQueue.h"

namespace {

class SerialWorker {
public:
    SerialWorker() {
        // Detached: the worker lives as long as the process. Joining it at
        // exit would mean waiting for a network transfer that may take long,
        // and the worker object is never destroyed (see shared()), so the
        // thread never touches freed state.
        std::thread([this] { run(); }).detach();
    }

    // Created on first use, safely even when first calls race; deliberately
    // leaked so that a worker still busy at exit keeps valid state.
    static SerialWorker& shared() {
        static SerialWorker* const worker = new SerialWorker;
        return *worker;
    }

    void enqueue(std::function<void()> work, std::function<void()> completion) {
        ui::BackgroundActivity::shared().begin();
        {
            std::lock_guard lock(mutex_);
            items_.push_back({std::move(work), std::move(completion)});
        }
        queued_.notify_one();
    }

private:
    struct Item {
        std::function<void()> work;
        std::function<void()> completion;
    };

    void run() {
        pthread_setname_np(pthread_self(), "serial-worker");
        for (;;) {
            Item item;
            {
                std::unique_lock lock(mutex_);
                queued_.wait(lock, [this] { return !items_.empty(); });
                item = std::move(items_.front());
                items_.pop_front();
            }
            if (item.work) item.work();
            if (item.completion) ui::MainQueue::shared().post(std::move(item.completion));
            // Release whatever the item captured before reporting it done.
            item = Item{};
            ui::BackgroundActivity::shared().end();
        }
    }

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Item> items_;
};

}  // namespace

namespace ui {

void runInBackground(std::function<void()> work, std::function<void()> completion) {
    // Make sure the main queue exists before the worker first posts to it: it
    // records the thread that creates it as the interface thread.
    ui::MainQueue::shared();
    SerialWorker::shared().enqueue(std::move(work), std::move(completion));
}

}  // namespace ui
