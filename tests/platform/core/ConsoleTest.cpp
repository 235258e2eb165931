/*
 * Checks where ui::Console sends its lines: printLine goes to the installed sink, or to standard
 * output when there is none, while printErrorLine goes to standard error either way. Most tests
 * gather lines through a ConsoleCapture; the last installs a sink by hand so that it can remove it
 * midway.
 */
#include "platform/core/Console.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/ConsoleCapture.h"

namespace {

// A line break inside the text does not split it, and empty text still counts as a line.
TEST(Console, SinkReceivesWholeLinesInOrder) {
    test::ConsoleCapture capture;
    ui::Console::printLine("first");
    ui::Console::printLine("two\nparts");
    ui::Console::printLine("");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"first", "two\nparts", ""}));
}

TEST(Console, LinesFromManyThreadsArriveWhole) {
    test::ConsoleCapture capture;
    constexpr int kThreads = 8;
    constexpr int kLines = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each thread prints its own range, thread 3 for example 300 to 399, so all 800
            // numbers differ.
            for (int i = 0; i < kLines; ++i) ui::Console::printLine(std::to_string(t * kLines + i));
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<int> values;
    for (const auto& line : capture.lines()) values.push_back(std::stoi(line));
    // Threads may interleave in any order, so only the sorted values are predictable: a lost,
    // repeated or garbled line leaves some position i without the value i.
    std::sort(values.begin(), values.end());
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kThreads * kLines));
    for (int i = 0; i < kThreads * kLines; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
}

TEST(Console, ErrorLinesGoToStandardErrorEvenWithASink) {
    test::ConsoleCapture capture;
    ::testing::internal::CaptureStderr();
    ui::Console::printErrorLine("a warning");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "a warning\n");
    EXPECT_TRUE(capture.lines().empty());
}

TEST(Console, EmptySinkRestoresStandardOutput) {
    std::vector<std::string> captured;
    ui::Console::setSink([&](std::string_view line) { captured.emplace_back(line); });
    // Removing the sink also ends the use of the lambda, which refers to a local vector and must
    // not be called after this test returns.
    ui::Console::setSink({});
    ::testing::internal::CaptureStdout();
    ui::Console::printLine("to stdout");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "to stdout\n");
    EXPECT_TRUE(captured.empty());
}

}  // namespace
