// Killed in the middle of writes, and stopped by a signal while writes go on:
// the database stays whole and every acknowledged line is in it.
#include <signal.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "sketchserver/LineWriters.h"
#include "sketchserver/TestDatabase.h"
#include "support/ScratchDirectory.h"
#include "support/ServerDatabase.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

constexpr int kWriters = 8;
constexpr std::size_t kAcknowledgedBeforeTheEnd = 200;

// Every acknowledged line, with its colour, is in the database.
void expectStored(const std::filesystem::path& database, const std::map<std::int64_t, std::string>& acknowledged) {
    // PostgreSQL keeps its own pages whole: only an SQLite file could be torn.
    if (!testingPostgres()) {
        EXPECT_EQ(TestDatabase(database).column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    expectAllStored(acknowledged, storedLines(database));
}

struct Ending {
    const char* name;
    // Ends the server; answers whether it ended as it should.
    bool (*end)(SketchServerProcess& server);
};

TEST(Crash, EveryAcknowledgedLineOutlivesTheEnd) {
    const Ending endings[] = {
        {"SIGKILL", [](SketchServerProcess& server) { server.kill(); return true; }},
        {"SIGTERM", [](SketchServerProcess& server) { return server.stop() == 0; }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        ScratchDirectory scratch;
        const auto database = scratch.path() / "x.db";
        ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
        std::map<std::int64_t, std::string> acknowledged;
        {
            SketchServerProcess server(database);
            FormClient ada(server.baseAddress(), "ada", "pw");
            const auto sketch = ada.addSketch(1, "under fire");
            LineWriters writers(server.baseAddress(), ada.cookie(), 1, sketch, kWriters);
            ASSERT_TRUE(writers.waitForAcknowledged(kAcknowledgedBeforeTheEnd));
            EXPECT_TRUE(ending.end(server));
            acknowledged = writers.finish();
        }
        EXPECT_GE(acknowledged.size(), kAcknowledgedBeforeTheEnd);
        expectStored(database, acknowledged);

        // And a server started again on it serves them, in their order.
        SketchServerProcess again(database);
        const auto lines = FormClient(again.baseAddress()).lines(1, 1);
        std::vector<std::string> served, expected;
        for (const auto& line : lines) served.push_back(line["color"]);
        for (const auto& [id, color] : acknowledged) expected.push_back(color);
        std::vector<std::string> servedAcknowledged;
        std::copy_if(served.begin(), served.end(), std::back_inserter(servedAcknowledged), [&](const std::string& c) {
            return std::find(expected.begin(), expected.end(), c) != expected.end();
        });
        EXPECT_EQ(servedAcknowledged, expected);
    }
}

}  // namespace
}  // namespace test
