/*
 * Checks the order, threading and idle signalling of ui::runInBackground, which takes a piece of
 * work and a completion. Work is expected on a single worker thread, and completions go through
 * the main queue, which the test thread drains itself or through TestRunLoop. Results are kept in
 * locals captured by reference, so a test waits for its items before reading them.
 */
#include "platform/runtime/runInBackground.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <pthread.h>

#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/MainQueue.h"
#include "support/Gate.h"
#include "support/TestRunLoop.h"

namespace {

using test::Gate;
using test::TestRunLoop;

// Number of threads in this process with the given name.
int threadsNamed(const std::string& name) {
    int count = 0;
    // Linux lists each thread of the process as a directory here, and its comm file holds the name
    // and a newline, which getline drops. A thread that ends during the walk gives an empty name
    // and is not counted.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string taskName;
        std::getline(comm, taskName);
        if (taskName == name) ++count;
    }
    return count;
}

TEST(RunInBackground, RunsWorkInOrderWithoutOverlapAndCompletionsAfterTheirWork) {
    constexpr int kItems = 200;
    std::mutex mutex;
    std::vector<int> workOrder;
    std::vector<int> completionOrder;
    std::vector<bool> workDone(kItems, false);
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    bool completionBeforeWork = false;
    bool completionOffInterfaceThread = false;

    for (int i = 0; i < kItems; ++i) {
        ui::runInBackground(
            [&, i] {
                // fetch_add returns the value from before the addition, so it is 0 when no other
                // item is inside. Two items at once would make the second see 1.
                if (running.fetch_add(1) != 0) overlapped = true;
                // Give a concurrent second worker a chance to show itself.
                std::this_thread::yield();
                {
                    std::lock_guard lock(mutex);
                    workOrder.push_back(i);
                    // The lock is needed even though each item has its own index: vector<bool>
                    // packs several flags into one word, so unlocked writes to neighbours would
                    // race.
                    workDone[static_cast<std::size_t>(i)] = true;
                }
                running.fetch_sub(1);
            },
            [&, i] {
                if (!ui::MainQueue::shared().isInterfaceThread()) completionOffInterfaceThread = true;
                std::lock_guard lock(mutex);
                if (!workDone[static_cast<std::size_t>(i)]) completionBeforeWork = true;
                completionOrder.push_back(i);
            });
    }
    // The predicate gives up the mutex each time it returns, because the completions take it too.
    // Holding it around the whole wait would stop both workers and completions from getting on.
    ASSERT_TRUE(TestRunLoop::runUntil([&] {
        std::lock_guard lock(mutex);
        return completionOrder.size() == kItems;
    }));

    std::vector<int> expected(kItems);
    for (int i = 0; i < kItems; ++i) expected[static_cast<std::size_t>(i)] = i;
    std::lock_guard lock(mutex);
    EXPECT_EQ(workOrder, expected);
    EXPECT_EQ(completionOrder, expected);
    EXPECT_FALSE(overlapped.load());
    EXPECT_FALSE(completionBeforeWork);
    EXPECT_FALSE(completionOffInterfaceThread);
}

TEST(RunInBackground, ReturnsWithoutWaitingForTheWork) {
    // The work blocks on this gate, and the test thread opens it after the call. What wait()
    // returned is kept and checked at the end, so that a completion arriving is not enough to
    // pass.
    Gate gate;
    bool openedByCaller = false;
    bool completed = false;
    ui::runInBackground([&] { openedByCaller = gate.wait(); }, [&] { completed = true; });
    // Only reached while the work is still blocked, if runInBackground did not wait.
    gate.open();
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return completed; }));
    EXPECT_TRUE(openedByCaller);
}

TEST(RunInBackground, IsBusyUntilTheCompletionIsOnTheMainQueue) {
    // Work or completions left by an earlier test would upset the busy and queue checks below, so
    // start from nothing pending.
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    Gate gate;
    bool completed = false;
    ui::runInBackground([&] { gate.wait(); }, [&] { completed = true; });
    // The gate is still shut, so the item cannot have finished and the answer does not depend on
    // timing.
    EXPECT_FALSE(ui::BackgroundActivity::shared().idle());
    gate.open();
    // This blocks the test thread without draining the main queue, which is what lets the next
    // checks find the completion still waiting.
    ASSERT_TRUE(ui::BackgroundActivity::shared().waitUntilIdle(std::chrono::steady_clock::now() +
                                                               std::chrono::seconds(20)));
    // Idle, and the completion is waiting on the main queue, not yet run.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ui::MainQueue::shared().empty());
    ui::MainQueue::shared().drain();
    EXPECT_TRUE(completed);

    // Look at the queue the moment idle is first seen, many times over: the
    // completion must already be there every time.
    int emptyWhenIdle = 0;
    for (int i = 0; i < 200; ++i) {
        // Empty work makes the item as short as possible, and the completion does nothing because
        // its presence in the queue is all that is looked at.
        ui::runInBackground({}, [] {});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Spins instead of calling waitUntilIdle, since the delay of waking up could hide a short
        // gap between turning idle and posting the completion. The deadline keeps a stuck worker
        // from hanging the test.
        while (!ui::BackgroundActivity::shared().idle() && std::chrono::steady_clock::now() < deadline) {
        }
        if (ui::MainQueue::shared().empty()) ++emptyWhenIdle;
        // Takes this round's completion off the queue. Left there, it would make the queue
        // non-empty in the next round and that round could not fail.
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
    }
    EXPECT_EQ(emptyWhenIdle, 0);
}

TEST(RunInBackground, EmptyCompletionPostsNothing) {
    // The last check wants an empty main queue, so anything posted earlier has to be gone first.
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    bool worked = false;
    ui::runInBackground([&] { worked = true; }, {});
    // Waits without draining, so a completion posted by mistake would still be in the queue when
    // it is examined.
    ASSERT_TRUE(ui::BackgroundActivity::shared().waitUntilIdle(std::chrono::steady_clock::now() +
                                                               std::chrono::seconds(20)));
    EXPECT_TRUE(worked);
    EXPECT_TRUE(ui::MainQueue::shared().empty());
}

TEST(RunInBackground, EmptyWorkStillDeliversTheCompletion) {
    bool completed = false;
    ui::runInBackground({}, [&] { completed = true; });
    EXPECT_TRUE(TestRunLoop::runUntil([&] { return completed; }));
}

TEST(RunInBackground, WorkRunsOnOneThreadNamedSerialWorker) {
    constexpr int kItems = 50;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::set<std::string> names;
    for (int i = 0; i < kItems; ++i) {
        ui::runInBackground(
            [&] {
                // Linux thread names take at most 15 characters and a terminating zero, and
                // pthread_getname_np wants room for all 16 bytes. The expected name has 13
                // characters.
                char name[16] = {};
                pthread_getname_np(pthread_self(), name, sizeof name);
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
                names.insert(name);
            },
            {});
    }
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    std::lock_guard lock(mutex);
    ASSERT_EQ(threads.size(), 1u);
    // Running the work inline would also give a single thread id, so it must differ from the id of
    // the test thread.
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
    EXPECT_EQ(names, std::set<std::string>{"serial-worker"});
    // The set above knows just the threads that ran an item. Counting by name would also reveal a
    // second worker that was started but got no work.
    EXPECT_EQ(threadsNamed("serial-worker"), 1);
}

TEST(RunInBackground, QueuedFromManyThreadsEachItemRunsOnce) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 50;
    std::mutex mutex;
    std::vector<int> seen;
    std::set<std::thread::id> workers;
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the new thread may still be starting; the
        // other locals outlive the threads, which are joined below.
        callers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                ui::runInBackground(
                    [&, value = t * kPerThread + i] {
                        std::lock_guard lock(mutex);
                        seen.push_back(value);
                        workers.insert(std::this_thread::get_id());
                    },
                    {});
            }
        });
    }
    // Once the callers have ended, all 400 items are queued, so the idle wait that follows covers
    // them all.
    for (auto& caller : callers) caller.join();
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    std::lock_guard lock(mutex);
    // Sorts a copy, because the order check further down needs the order in which the items ran.
    std::vector<int> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    // Stops here on a wrong count, so the loop below cannot index past the end. With 400 sorted
    // values, value i at position i means none was lost or run twice.
    ASSERT_EQ(sorted.size(), static_cast<std::size_t>(kThreads * kPerThread));
    for (int i = 0; i < kThreads * kPerThread; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    // Each caller's own items keep their order.
    for (int t = 0; t < kThreads; ++t) {
        // Starts below the smallest value, which is 0 for the first item of caller 0.
        int last = -1;
        for (int value : seen) {
            if (value / kPerThread != t) continue;
            EXPECT_GT(value, last);
            last = value;
        }
    }
    EXPECT_EQ(workers.size(), 1u);
}

// Racing first calls must still make a single worker. Run in a fresh copy of
// the program, where no earlier test has made the worker yet.
TEST(RunInBackgroundDeathTest, RacingFirstCallsMakeOneWorker) {
    // This style starts the program again for the child. A plain fork would copy the memory of a
    // process whose worker may exist already, but not the worker thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Assertions in the child do not reach the parent, so the result is folded into the exit code:
    // 0 needs no worker beforehand, an idle finish, one thread id seen and one thread of that
    // name. The statement must end by exiting, since returning counts as a failure.
    EXPECT_EXIT(
        {
            ui::MainQueue::shared();
            const int before = threadsNamed("serial-worker");
            constexpr int kThreads = 16;
            std::mutex mutex;
            std::set<std::thread::id> workers;
            Gate start;
            std::vector<std::thread> callers;
            for (int t = 0; t < kThreads; ++t) {
                callers.emplace_back([&] {
                    // Holds the callers back until all 16 have been created, so that their first
                    // calls come as close together as possible.
                    start.wait();
                    ui::runInBackground(
                        [&] {
                            std::lock_guard lock(mutex);
                            workers.insert(std::this_thread::get_id());
                        },
                        {});
                });
            }
            start.open();
            for (auto& caller : callers) caller.join();
            const bool idle = TestRunLoop::runUntilIdle();
            const bool ok = before == 0 && idle && workers.size() == 1 && threadsNamed("serial-worker") == 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
