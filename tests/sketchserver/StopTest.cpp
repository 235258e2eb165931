// SIGTERM and SIGINT stop tenlines-server cleanly.
#include <signal.h>

#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "sketchserver/TestDatabase.h"
#include "support/Eventually.h"
#include "support/RawConnection.h"
#include "support/ScratchDirectory.h"
#include "support/ServerDatabase.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

TEST(Stop, ASignalEndsItWithStatus0AndTheDatabaseClosed) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ScratchDirectory scratch;
        const auto database = scratch.path() / "x.db";
        ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
        {
            SketchServerProcess server(database);
            FormClient client(server.baseAddress(), "ada", "pw");
            client.addLine(1, client.addSketch(1, "s"), "kept");
            // Only an SQLite database has a write-ahead log in a file beside it.
            if (!testingPostgres()) {
                ASSERT_TRUE(std::filesystem::exists(database.string() + "-wal"));
            }
            EXPECT_EQ(server.stop(signal), 0) << server.err();
        }
        // The last connection to close folds the write-ahead log into the
        // file and removes it.
        if (!testingPostgres()) {
            EXPECT_FALSE(std::filesystem::exists(database.string() + "-wal"));
        }
        SketchServerProcess again(database);
        EXPECT_EQ(FormClient(again.baseAddress()).lines(1, 1).at(0)["color"], "kept");
    }
}

TEST(Stop, ASignalRightAfterStartingStopsIt) {
    ScratchDirectory scratch;
    SketchServerProcess server(scratch.path() / "x.db");
    // No request is made before the stop, so the signal meets a server that has served nothing
    // yet.
    EXPECT_EQ(server.stop(), 0) << server.err();
}

TEST(Stop, RequestsPipelinedBehindTheReplyUnderWayAreNotCarriedOut) {
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    SketchServerProcess server(database);
    FormClient ada(server.baseAddress(), "ada", "pw");
    const auto sketch = std::to_string(ada.addSketch(1, "heavy"));
    std::string points = "[";
    for (int i = 0; i < 30000; ++i) points += (i ? ",[" : "[") + std::to_string(1000 + i) + ".125,-2000.375]";
    ada.addLine(1, std::stoll(sketch), "heavy", "1", points + "]");

    // Far more replies than the sockets' buffers hold while this client
    // reads nothing, then two writes behind them.
    std::string requests;
    for (int i = 0; i < 32; ++i) requests += formPost("/data/get_lines", "user_id=1&sketch_id=" + sketch);
    for (int i = 0; i < 2; ++i)
        requests +=
            formPost("/data/add_line", "user_id=1&sketch_id=" + sketch + "&color=late&width=1&points=%5B%5B1%2C2%5D%5D",
                     "Cookie: " + ada.cookie() + "\r\n");
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.send(requests));
    ASSERT_TRUE(eventually([&] { return server.err().find("POST /data/get_lines 200") != std::string::npos; }));

    std::optional<int> status;
    std::thread stopper([&] { status = server.stop(); });
    // The reply under way comes whole, then the connection closes: no
    // request after it is carried out, and nothing sent is thrown away.
    const auto replies = connection.replies(34, std::chrono::seconds(60));
    EXPECT_TRUE(connection.closedWithin(std::chrono::seconds(30)));
    stopper.join();
    EXPECT_EQ(status, 0) << server.err();
    EXPECT_FALSE(connection.wasReset());
    ASSERT_FALSE(replies.empty());
    EXPECT_LT(replies.size(), 32u);
    for (const auto& reply : replies) EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(TestDatabase(database).count("lines"), 1);
}

}  // namespace
}  // namespace test
