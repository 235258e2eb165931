// tenlines-server's options: the loopback rule, bad options, help, and a
// database or address it cannot have.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "sketchserver/ServerOptions.h"
#include "sketchserver/TestDatabase.h"
#include "support/ChildProcess.h"
#include "support/ScratchDirectory.h"
#include "support/ServerDatabase.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

using sketchserver::ServerOptions;

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The status stays empty when the server has not ended in time. An empty optional equals no
// number, so each comparison with an expected status then fails.
struct Ended {
    std::optional<int> status;
    std::string out, err;
};

// For command lines that should end by themselves. The limit of 30 seconds turns a server that
// wrongly starts listening into a failed test instead of one that hangs.
Ended runServer(const std::vector<std::string>& arguments) {
    ChildProcess child(TENLINES_SERVER_BINARY, arguments);
    Ended ended{child.wait(std::chrono::seconds(30)), "", ""};
    ended.out = child.out();
    ended.err = child.err();
    return ended;
}

TEST(CommandLine, RefusesHostsBeyondThisMachine) {
    ScratchDirectory scratch;
    // Wildcard addresses, addresses of other machines and plain names are refused.
    // "127.0.0.1.example.com" only begins like a loopback address, so a prefix comparison would
    // let it in, and the IPv4-mapped form of loopback is refused as well.
    for (const char* host : {"0.0.0.0", "::", "192.0.2.1", "10.0.0.1", "example.com", "127.0.0.1.example.com",
                             "::ffff:127.0.0.1", ""}) {
        SCOPED_TRACE(host);
        const auto ended = runServer({"--host", host, "--port", "0", "--db", serverDatabase(scratch.path() / "x.db")});
        EXPECT_EQ(ended.status, 2);
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(lineCount(ended.err), 1u) << ended.err;
        EXPECT_NE(ended.err.find("--allow-remote"), std::string::npos) << ended.err;
    }
    // One check after the loop is enough because all the runs name the same database: if one of
    // them had stored something, it would still be there.
    EXPECT_TRUE(storedNothing(scratch.path() / "x.db"));
}

TEST(CommandLine, ListensOnLoopbackAddresses) {
    struct Case {
        std::string host, announced;
    };
    const Case cases[] = {
        {"127.0.0.1", "http://127.0.0.1:"},
        {"127.8.9.10", "http://127.8.9.10:"},
        {"localhost", "http://localhost:"},
        {"::1", "http://[::1]:"},
    };
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        SketchServerProcess server(database, {"--host", c.host});
        // rfind with position 0 can match only at the very start, which makes this a prefix test;
        // the port after the colon is left open.
        EXPECT_EQ(server.baseAddress().rfind(c.announced, 0), 0u) << server.baseAddress();
        EXPECT_EQ(FormClient(server.baseAddress()).login("ada", "pw"), 1);
        EXPECT_EQ(server.stop(), 0);
    }
}

TEST(CommandLine, AllowRemoteListensBeyondLoopback) {
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    SketchServerProcess server(database, {"--host", "0.0.0.0", "--allow-remote"});
    const std::string prefix = "http://0.0.0.0:";
    ASSERT_EQ(server.baseAddress().rfind(prefix, 0), 0u) << server.baseAddress();
    EXPECT_EQ(FormClient("http://127.0.0.1:" + server.baseAddress().substr(prefix.size())).login("ada", "pw"), 1);
}

TEST(CommandLine, BadOptionsExit2WithAnErrorAndTheUsage) {
    // Several values sit just outside a range or a spelling: 65536 is one more than the highest
    // port, "80x" has a valid number in front, and "On" differs from "on" only in case. Options
    // for serving are also refused next to --add-user, even with good values.
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "abc"}, {"--port", "65536"}, {"--port", "-1"},
        {"--port", "80x"}, {"--frobnicate"},    {"stray"},
        {"--db"},          {"--host"},          {"--add-user", "ada", "--port", "4000"},
        {"--add-user", "ada", "--host", "::1"}, {"--add-user", "ada", "--allow-remote"},
        {"--request-timeout", "0"}, {"--request-timeout", "3601"}, {"--request-timeout", "1.5"},
        {"--connections-per-address", "0"}, {"--connections-per-address", "many"},
        {"--add-user", "ada", "--request-timeout", "5"},
        {"--group-commit", "yes"}, {"--group-commit", "On"}, {"--group-commit", "0"}, {"--group-commit"},
    };
    ScratchDirectory scratch;
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " " + arguments[1] : ""));
        // A database of its own first, in case an option were wrongly taken.
        std::vector<std::string> words{"--db", serverDatabase(scratch.path() / "x.db")};
        // The words under test go last, so that an option without its value, such as a lone
        // "--port" or "--host", really is the end of the command line.
        words.insert(words.end(), arguments.begin(), arguments.end());
        const auto ended = runServer(words);
        EXPECT_EQ(ended.status, 2);
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(ended.err.rfind("tenlines-server: ", 0), 0u) << ended.err;
        // The usage must start right after the first newline, so the error takes exactly one line.
        // Without a newline this is npos + 1, which wraps to 0, where the check above wants the
        // error's prefix instead.
        const auto usage = ended.err.find('\n') + 1;
        EXPECT_EQ(ended.err.find("usage: tenlines-server [--host H] [--port P] [--db FILE|URI] [--allow-remote] "
                                 "[--request-timeout S]\n"),
                  usage)
            << ended.err;
    }
}

TEST(CommandLine, HelpTellsTheOptionsAndTheTrustRule) {
    const auto ended = runServer({"--help"});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.err, "");
    for (const char* text :
         {"--host", "--port", "--db", "--allow-remote", "--add-user", "--request-timeout", "--connections-per-address",
          "--group-commit", "default: on for a SQLite file, off for PostgreSQL", "127.0.0.0/8", "user_id",
          "session cookie", "TLS", "trust", "$XDG_DATA_HOME/tenlines/sketches.db", "argon2id"})
        EXPECT_NE(ended.out.find(text), std::string::npos) << text;
}

TEST(CommandLine, GroupCommitDefaultsByStoreAndAGivenOneHolds) {
    struct Case {
        std::vector<std::string> arguments;
        bool shares;
    };
    // Without --group-commit the form of --db decides: both PostgreSQL schemes turn sharing off,
    // and a file name or no --db at all leaves it on. A given "on" or "off" wins over that default
    // in the cases that pair it with the opposite one.
    const Case cases[] = {
        {{}, true},
        {{"--db", "x.db"}, true},
        {{"--db", "postgresql://ada@localhost:5432/sketches"}, false},
        {{"--db", "postgres://ada@localhost/sketches"}, false},
        {{"--db", "x.db", "--group-commit", "off"}, false},
        {{"--db", "x.db", "--group-commit", "on"}, true},
        {{"--db", "postgresql://ada@localhost/sketches", "--group-commit", "on"}, true},
        {{"--group-commit", "off", "--db", "postgres://ada@localhost/sketches"}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"tenlines-server"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::string trace;
        for (const auto& word : words) trace += word + " ";
        SCOPED_TRACE(trace);
        // The pointers lead into the strings of `words`, so they are collected only once that
        // vector is complete; growing it later could move the strings.
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        ServerOptions options;
        // Parsing runs inside the test process and no server is started, so the PostgreSQL
        // addresses need not exist. A result of -1 is what accepted options give.
        ASSERT_EQ(ServerOptions::parse(static_cast<int>(argv.size()), argv.data(), options), -1);
        EXPECT_EQ(options.sharesCommits(), c.shares);
    }
}

TEST(CommandLine, ADatabaseItCannotOpenExits1WithOneLine) {
    if (testingPostgres()) GTEST_SKIP() << "about files that are no SQLite database";
    ScratchDirectory scratch;
    // A file of 4096 x's lacks the header that each SQLite database starts with. The other two
    // paths are a folder and a file whose parent folder does not exist.
    const auto garbage = scratch.write("garbage.db", std::string(4096, 'x'));
    std::filesystem::create_directories(scratch.path() / "folder.db");
    for (const auto& file : {garbage, scratch.path() / "folder.db", scratch.path() / "missing" / "x.db"}) {
        SCOPED_TRACE(file);
        const auto ended = runServer({"--port", "0", "--db", file.string()});
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(lineCount(ended.err), 1u) << ended.err;
        EXPECT_NE(ended.err.find("cannot open database " + file.string()), std::string::npos) << ended.err;
    }
    // Folders are made for the default database only; for a path given with --db a missing parent
    // is an error and stays missing.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "missing"));
}

TEST(CommandLine, APortInUseExits1WithOneLine) {
    ScratchDirectory scratch;
    // This server stays alive until the end of the test and so keeps its port taken.
    SketchServerProcess first(scratch.path() / "x.db");
    // The port follows the last colon; the first one belongs to "http:".
    const std::string port = first.baseAddress().substr(first.baseAddress().rfind(':') + 1);
    // The second server gets a database of its own, so that the port is the only thing the two
    // could fight over.
    const auto ended = runServer({"--port", port, "--db", serverDatabase(scratch.path() / "y.db")});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(lineCount(ended.err), 1u) << ended.err;
    EXPECT_NE(ended.err.find(port), std::string::npos) << ended.err;
}

}  // namespace
}  // namespace test
