// The program as a whole: start-up logs in with the configured account on
// the worker, and nothing about the server stops the first screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include <sys/stat.h>

#include "support/ScratchDirectory.h"
#include "support/TenlinesProcess.h"
#include "support/TestHttpServer.h"

namespace {

// Has a separator, an equals sign, a space, a two-byte UTF-8 letter, a percent and a plus, so a
// password sent without form encoding would give a different body.
constexpr const char* kPassword = "p&ss= w\xC3\xB6rd%+";

// Each test runs the real program as a child process and judges it by exit status, the two output
// streams, the screenshot and the requests the test server received. googletest builds a new
// fixture per test, so each has its own scratch folder.
class StartupLoginTest : public ::testing::Test {
protected:

    // The account settings come from the environment; the default config
    // file lies in an empty folder, so the user's own is never read.
    std::map<std::string, std::string> environment(const std::string& server) const {
        return {{"XDG_CONFIG_HOME", home_.string()},
                {"TENLINES_SERVER", server},
                {"TENLINES_USERNAME", "ann"},
                {"TENLINES_PASSWORD", kPassword}};
    }

    // The "-" after --script makes the program take its script from standard input, where the two
    // commands here are passed. The extra options go after the fixed ones. The screenshot command
    // leaves start.png in out_, which the tests take as proof that the first screen was reached.
    test::ProcessResult run(const std::map<std::string, std::string>& environment,
                            const std::vector<std::string>& options = {}) const {
        std::vector<std::string> arguments{"--headless", "--script", "-", "--out", out_.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return test::runTenlines(arguments, "settle\nscreenshot start\n", environment);
    }

    // Must stay declared first: home_ and out_ are initialised from its path, and members are
    // initialised in declaration order.
    test::ScratchDirectory scratch_;
    std::filesystem::path home_ = scratch_.path();
    std::filesystem::path out_ = home_ / "out";
};

TEST_F(StartupLoginTest, LogsInOnceWithTheExactBodyAndPrintsTheReply) {
    test::TestHttpServer server;
    const std::string reply = R"({"result":"Success","user_id":42})";
    server.enqueue(test::ScriptedReply::answer(reply));

    auto result = run(environment(server.baseAddress()));

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/login/login");
    // The password in encoded form: & becomes %26, = becomes %3D, the space %20 rather than +, the
    // two bytes of the letter %C3%B6, % becomes %25 and + becomes %2B.
    EXPECT_EQ(requests[0].body, "username=ann&password=p%26ss%3D%20w%C3%B6rd%25%2B");
    EXPECT_EQ(result.out, reply + "\n");
    EXPECT_EQ(result.out.find(kPassword), std::string::npos);
    EXPECT_EQ(result.err.find(kPassword), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out_ / "start.png"));
}

// A login that cannot connect is no start-up error: the exit status stays 0, the failure is one
// line on standard output, and the screenshot is still taken.
TEST_F(StartupLoginTest, NothingListeningPrintsTheFailureAndStillShowsTheFirstScreen) {
    auto result = run(environment(test::TestHttpServer::unusedAddress()));

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "Failed to login.\n");
    EXPECT_TRUE(std::filesystem::exists(out_ / "start.png"));
}

// A named pipe would hold the start until something wrote to it. A config
// that is not a regular file is refused at once, given or default, as any
// unreadable one is: one line, and the environment's account still logs in.
TEST_F(StartupLoginTest, ConfigThatIsNotARegularFileIsRefusedAtOnce) {
    test::TestHttpServer server;
    const std::string reply = R"({"result":"Success","user_id":42})";
    const std::filesystem::path given = scratch_.path() / "given";
    // The default config path lies under home_ because environment() sets XDG_CONFIG_HOME to it.
    // Only its parent folder is created here; each case puts its own pipe or directory at the
    // path.
    const std::filesystem::path fallback = home_ / "tenlines" / "config";
    std::filesystem::create_directories(fallback.parent_path());
    struct Case {
        std::filesystem::path path;
        bool pipe;
        std::vector<std::string> options;
        std::string why;
    };
    const Case cases[] = {
        {given, true, {"--config", given.string()}, "it is a named pipe, not a regular file"},
        {given, false, {"--config", given.string()}, "it is a directory, not a regular file"},
        {fallback, true, {}, "it is a named pipe, not a regular file"},
        {fallback, false, {}, "it is a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string() + ": " + c.why);
        std::filesystem::remove_all(c.path);
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(c.path.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(c.path);
        }
        // Removes the previous case's screenshot, so that the check below can only be met by this
        // run.
        std::filesystem::remove(out_ / "start.png");
        server.enqueue(test::ScriptedReply::answer(reply));

        auto result = run(environment(server.baseAddress()), c.options);

        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "tenlines: cannot read config file " + c.path.string() + ": " + c.why + "\n");
        EXPECT_EQ(result.out, reply + "\n");
        EXPECT_TRUE(std::filesystem::exists(out_ / "start.png"));
        std::filesystem::remove_all(c.path);
    }
    // Four cases give four requests in all: each refused config still led to exactly one login.
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST_F(StartupLoginTest, MissingOrMalformedSettingsSkipTheLoginWithOneLine) {
    test::TestHttpServer server;
    struct Case {
        std::string name;
        std::map<std::string, std::string> change;
        std::string expectedInError;
    };
    // Each case changes one variable of an otherwise working environment. The last one adds a
    // slash to the address of a server that is listening, so only the check of the setting can
    // keep the request from arriving.
    const std::vector<Case> cases{
        {"no password", {{"TENLINES_PASSWORD", ""}}, "password"},
        {"no server", {{"TENLINES_SERVER", ""}}, "server"},
        {"not http", {{"TENLINES_SERVER", "ftp://127.0.0.1"}}, "ftp://127.0.0.1"},
        {"trailing slash", {{"TENLINES_SERVER", server.baseAddress() + "/"}}, server.baseAddress() + "/"},
    };
    for (const auto& c : cases) {
        auto env = environment(server.baseAddress());
        for (const auto& [name, value] : c.change) env[name] = value;

        auto result = run(env);

        EXPECT_EQ(result.exitStatus, 0) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.expectedInError), std::string::npos) << c.name << ": " << result.err;
        // Counting newlines pins the message to a single line, while the search above needs only
        // the name or value at fault to appear in it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
        EXPECT_EQ(result.err.find(kPassword), std::string::npos) << c.name;
        // Not even "Failed to login." is printed, since a skipped login is reported on standard
        // error alone.
        EXPECT_TRUE(result.out.empty()) << c.name << ": " << result.out;
        EXPECT_TRUE(std::filesystem::exists(out_ / "start.png")) << c.name;
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
