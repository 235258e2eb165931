// The program as a whole: start-up logs in with the configured account on
// the worker, and nothing about the server stops the first screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ScratchDirectory.h"
#include "support/TenlinesProcess.h"
#include "support/TestHttpServer.h"

namespace {

// Holds characters that would break or change a form body if sent as they are: &, =, space, %, +
// and a two-byte UTF-8 letter.
constexpr const char* kPassword = "p&ss= w\xC3\xB6rd%+";

// Runs the program as a separate process for each check and judges it by its exit status, its two
// output streams, the screenshot it writes and the requests that reach a test server.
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

    // The script settles before it takes the screenshot, so start.png shows the first screen at
    // rest. The file's name comes from the script's "start" and its folder from --out.
    test::ProcessResult run(const std::map<std::string, std::string>& environment) const {
        return test::runTenlines({"--headless", "--script", "-", "--out", out_.string()}, "settle\nscreenshot start\n",
                                 environment);
    }

    // Members are initialised in the order they are declared, and each of the next two is built
    // from the one before, so this order must stay.
    test::ScratchDirectory scratch_;
    std::filesystem::path home_ = scratch_.path();
    std::filesystem::path out_ = home_ / "out";
};

TEST_F(StartupLoginTest, LogsInOnceWithTheExactBodyAndPrintsTheReply) {
    test::TestHttpServer server;
    const std::string reply = R"({"result":"Success","user_id":42})";
    // The reply has to be queued before the program starts, as the login is sent during start-up.
    server.enqueue(test::ScriptedReply::answer(reply));

    auto result = run(environment(server.baseAddress()));

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/login/login");
    // The password is percent-encoded byte by byte: & becomes %26, = becomes %3D, the space %20,
    // the UTF-8 letter %C3%B6, % becomes %25 and + becomes %2B.
    EXPECT_EQ(requests[0].body, "username=ann&password=p%26ss%3D%20w%C3%B6rd%25%2B");
    EXPECT_EQ(result.out, reply + "\n");
    EXPECT_EQ(result.out.find(kPassword), std::string::npos);
    EXPECT_EQ(result.err.find(kPassword), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out_ / "start.png"));
}

TEST_F(StartupLoginTest, NothingListeningPrintsTheFailureAndStillShowsTheFirstScreen) {
    auto result = run(environment(test::TestHttpServer::unusedAddress()));

    // A failed login isn't a failed run: the exit status stays 0 and the message goes to standard
    // output.
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "Failed to login.\n");
    EXPECT_TRUE(std::filesystem::exists(out_ / "start.png"));
}

TEST_F(StartupLoginTest, MissingOrMalformedSettingsSkipTheLoginWithOneLine) {
    test::TestHttpServer server;
    struct Case {
        std::string name;
        std::map<std::string, std::string> change;
        std::string expectedInError;
    };
    // Each change is laid over a complete environment, so exactly one setting is at fault. An
    // empty value counts as missing.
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
        // One newline means one line: the problem is reported once, with nothing else on the error
        // stream.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
        EXPECT_EQ(result.err.find(kPassword), std::string::npos) << c.name;
        EXPECT_TRUE(result.out.empty()) << c.name << ": " << result.out;
        EXPECT_TRUE(std::filesystem::exists(out_ / "start.png")) << c.name;
    }
    // The server was up throughout, and the cases without a password and with a trailing slash
    // point at it, so an attempted login would have been recorded.
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
