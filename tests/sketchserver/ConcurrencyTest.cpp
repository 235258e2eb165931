// Many clients writing at once: nothing lost, nothing failed, each client's
// order kept.
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "sketchserver/TestDatabase.h"
#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

constexpr int kClients = 16;
constexpr int kLines = 40;
// Every kSharedEvery-th line of a client also goes to the shared sketch.
constexpr int kSharedEvery = 4;

// The colour field carries a text that names the client and the line, so a stored line can be
// traced back to its writer and its place in the order.
std::string colorOf(int client, int line) {
    return "client " + std::to_string(client) + " line " + std::to_string(line);
}

std::vector<std::string> colorsOf(const nlohmann::json& lines) {
    std::vector<std::string> colors;
    for (const auto& line : lines) colors.push_back(line["color"]);
    return colors;
}

TEST(Concurrency, SixteenClientsLoseNothingAndKeepTheirOrder) {
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    for (int client = 0; client < kClients; ++client)
        ASSERT_EQ(SketchServerProcess::addUser(database, "writer" + std::to_string(client), "pw").exitStatus, 0);
    SketchServerProcess server(database);
    // writer0 was added first to an empty database and therefore has user id 1.
    const std::int64_t shared = FormClient(server.baseAddress(), "writer0", "pw").addSketch(1, "shared");

    // Both vectors have their full size before the threads start, and each thread writes only its
    // own element, so they need no lock. The failures list grows from several threads and does.
    std::vector<std::int64_t> users(kClients), sketches(kClients);
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::latch start(kClients);
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            FormClient client(server.baseAddress());
            // Holds each thread until all 16 are here, so that the logins and writes really
            // overlap.
            start.arrive_and_wait();
            // An exception leaving a thread's function would end the whole test program, so its
            // message is kept and reported after the join.
            try {
                users[c] = client.login("writer" + std::to_string(c), "pw");
                sketches[c] = client.addSketch(users[c], "sketch of " + std::to_string(c));
                for (int line = 0; line < kLines; ++line) {
                    client.addLine(users[c], sketches[c], colorOf(c, line));
                    if (line % kSharedEvery == 0) client.addLine(users[c], shared, colorOf(c, line));
                }
            } catch (const std::exception& error) {
                std::lock_guard lock(failuresMutex);
                failures.push_back(error.what());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Comparing with an empty list makes a failure print the collected messages.
    ASSERT_EQ(failures, std::vector<std::string>{});

    FormClient reader(server.baseAddress());
    std::vector<std::string> sharedColors = colorsOf(reader.lines(1, shared));
    // 16 * 40 / 4 = 160 lines from all the clients together.
    EXPECT_EQ(sharedColors.size(), static_cast<std::size_t>(kClients * kLines / kSharedEvery));
    for (int c = 0; c < kClients; ++c) {
        SCOPED_TRACE(c);
        std::vector<std::string> own, ownShared;
        for (int line = 0; line < kLines; ++line) {
            own.push_back(colorOf(c, line));
            if (line % kSharedEvery == 0) ownShared.push_back(colorOf(c, line));
        }
        EXPECT_EQ(colorsOf(reader.lines(users[c], sketches[c])), own);
        // In the shared sketch, this client's lines in its own order.
        std::vector<std::string> seen;
        // The order between clients is open, so only one client's lines are picked out. The space
        // after the number matters: without it "client 1" would also match "client 10".
        std::copy_if(sharedColors.begin(), sharedColors.end(), std::back_inserter(seen), [&](const std::string& color) {
            return color.rfind("client " + std::to_string(c) + " ", 0) == 0;
        });
        EXPECT_EQ(seen, ownShared);
    }
    // 640 lines in the clients' own sketches and 160 in the shared one make 800; a line stored
    // twice would show here too.
    EXPECT_EQ(TestDatabase(database).count("lines"), kClients * kLines + kClients * kLines / kSharedEvery);
}

}  // namespace
}  // namespace test
