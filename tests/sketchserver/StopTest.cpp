// SIGTERM and SIGINT stop tenlines-server cleanly.
#include <signal.h>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "support/ScratchDirectory.h"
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
            ASSERT_TRUE(std::filesystem::exists(database.string() + "-wal"));
            EXPECT_EQ(server.stop(signal), 0) << server.err();
        }
        // The last connection to close folds the write-ahead log into the
        // file and removes it.
        EXPECT_FALSE(std::filesystem::exists(database.string() + "-wal"));
        SketchServerProcess again(database);
        EXPECT_EQ(FormClient(again.baseAddress()).lines(1, 1).at(0)["color"], "kept");
    }
}

TEST(Stop, ASignalRightAfterStartingStopsIt) {
    ScratchDirectory scratch;
    SketchServerProcess server(scratch.path() / "x.db");
    EXPECT_EQ(server.stop(), 0) << server.err();
}

}  // namespace
}  // namespace test
