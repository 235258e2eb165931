#include "platform/net/HttpClient.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TestHttpServer.h"

namespace {

using test::ScriptedReply;
using test::TestHttpServer;
using Kind = ScriptedReply::Kind;

// Lowers the transfer limits for one test and restores them after.
class ScopedLimits {
public:
    explicit ScopedLimits(ui::HttpClient::Limits limits) : saved_(ui::HttpClient::limits()) {
        ui::HttpClient::setLimits(limits);
    }
    ~ScopedLimits() { ui::HttpClient::setLimits(saved_); }

private:
    ui::HttpClient::Limits saved_;
};

class TempFile {
public:
    explicit TempFile(const std::string& contents)
        : path_(std::filesystem::temp_directory_path() /
                ("tenlines-http-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        std::ofstream(path_, std::ios::binary) << contents;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::string url() const { return "file://" + path_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(HttpClient, PostSendsExactlyTheBodyAndReturnsTheReply) {
    TestHttpServer server;
    server.enqueue(ScriptedReply::answer("reply \x01 bytes"));
    const std::string body("a=1&b=%00\0z", 11);
    const auto reply = ui::HttpClient::post(server.baseAddress() + "/some/path", body);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, "reply \x01 bytes");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/some/path");
    EXPECT_EQ(requests[0].body, body);
}

TEST(HttpClient, StatusCodeIsNotExamined) {
    const int statuses[] = {200, 201, 400, 404, 500, 503};
    TestHttpServer server;
    for (int status : statuses) {
        SCOPED_TRACE(status);
        server.enqueue(ScriptedReply::answer("status " + std::to_string(status), status));
        EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", "b"),
                  std::optional<std::string>("status " + std::to_string(status)));
    }
}

TEST(HttpClient, EmptyReplyIsAnEmptyStringNotAFailure) {
    TestHttpServer server;
    server.enqueue(ScriptedReply::answer(""));
    EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", ""), std::optional<std::string>(""));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "");
}

TEST(HttpClient, RedirectsAreNotFollowed) {
    TestHttpServer server;
    ScriptedReply redirect = ScriptedReply::answer("moved", 302);
    redirect.headers.emplace("Location", server.baseAddress() + "/elsewhere");
    server.enqueue(redirect);
    server.enqueue(ScriptedReply::answer("followed"));
    EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", "b"), std::optional<std::string>("moved"));
    EXPECT_EQ(ui::HttpClient::get(server.baseAddress() + "/x", 100), std::optional<std::string>("followed"));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].path, "/x");
}

TEST(HttpClient, PostRefusesProtocolsOtherThanHttp) {
    TempFile file("secret file contents");
    EXPECT_EQ(ui::HttpClient::post(file.url(), "b"), std::nullopt);
    EXPECT_EQ(ui::HttpClient::post("ftp://127.0.0.1:1/x", "b"), std::nullopt);
    EXPECT_EQ(ui::HttpClient::post("not a url", "b"), std::nullopt);
}

TEST(HttpClient, GetReadsFilesWithinTheCap) {
    TempFile file("picture bytes");
    EXPECT_EQ(ui::HttpClient::get(file.url(), 13), std::optional<std::string>("picture bytes"));
    EXPECT_EQ(ui::HttpClient::get(file.url(), 12), std::nullopt);
    EXPECT_EQ(ui::HttpClient::get("ftp://127.0.0.1:1/x", 100), std::nullopt);
}

TEST(HttpClient, FailedTransfersGiveNothing) {
    {
        SCOPED_TRACE("nothing listening");
        EXPECT_EQ(ui::HttpClient::post(TestHttpServer::unusedAddress() + "/x", "b"), std::nullopt);
    }
    {
        SCOPED_TRACE("connection dropped without an answer");
        TestHttpServer server;
        server.enqueue(ScriptedReply::of(Kind::CloseWithoutAnswer));
        EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", "b"), std::nullopt);
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST(HttpClient, ReplyCapIsInclusive) {
    const std::size_t cap = ui::HttpClient::kReplyCap;
    for (bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with length");
        TestHttpServer server;
        ScriptedReply atCap = ScriptedReply::answer(std::string(cap, 'a'));
        atCap.chunked = chunked;
        ScriptedReply overCap = ScriptedReply::answer(std::string(cap + 1, 'b'));
        overCap.chunked = chunked;
        server.enqueue(atCap);
        server.enqueue(overCap);
        const auto first = ui::HttpClient::post(server.baseAddress() + "/x", "b");
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->size(), cap);
        EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", "b"), std::nullopt);
    }
}

TEST(HttpClient, GetCapIsTheGivenOne) {
    TestHttpServer server;
    server.enqueue(ScriptedReply::answer(std::string(1000, 'p')));
    server.enqueue(ScriptedReply::answer(std::string(1001, 'p')));
    EXPECT_EQ(ui::HttpClient::get(server.baseAddress() + "/p", 1000), std::optional<std::string>(std::string(1000, 'p')));
    EXPECT_EQ(ui::HttpClient::get(server.baseAddress() + "/p", 1000), std::nullopt);
}

TEST(HttpClient, EndlessBodyStopsAtTheCap) {
    TestHttpServer server;
    server.enqueue(ScriptedReply::of(Kind::EndlessBody));
    EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", "b"), std::nullopt);
}

TEST(HttpClient, StalledBodyIsAbandoned) {
    // The reply headers and first bytes stay far below 1000 bytes a second.
    ScopedLimits quick({.connectTimeoutSeconds = 10, .lowSpeedBytesPerSecond = 1000, .lowSpeedSeconds = 1});
    TestHttpServer server;
    server.enqueue(ScriptedReply::of(Kind::StalledBody));
    EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", "b"), std::nullopt);
}

TEST(HttpClient, StalledBodyCompletesWhenItResumes) {
    // Same script, but the server resumes before the limit can fire.
    TestHttpServer server;
    server.enqueue(ScriptedReply::of(Kind::StalledBody));
    server.release();
    EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", "b"), std::optional<std::string>("partial"));
}

TEST(HttpClient, TrickleIsCutOffByTheDeadline) {
    // A byte every 50 ms keeps far above the stall limit, so only the deadline
    // ends the transfer. The other transfer's deadline stays long, so each case
    // shows that its own deadline is the one applied.
    struct Case {
        const char* transfer;
        ui::HttpClient::Limits limits;
        std::optional<std::string> (*run)(const std::string& url);
    };
    const Case cases[] = {
        {"post", {.postDeadlineSeconds = 1, .getDeadlineSeconds = 3600},
         [](const std::string& url) { return ui::HttpClient::post(url, "b"); }},
        {"get", {.postDeadlineSeconds = 3600, .getDeadlineSeconds = 1},
         [](const std::string& url) { return ui::HttpClient::get(url, 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transfer);
        ScopedLimits deadline(c.limits);
        TestHttpServer server;
        server.enqueue(ScriptedReply::of(Kind::TrickleBody));
        EXPECT_EQ(c.run(server.baseAddress() + "/x"), std::nullopt);
    }
}

TEST(HttpClient, TrickleCompletesWhenReleased) {
    // Same script, but the server ends the body after its first byte.
    TestHttpServer server;
    server.enqueue(ScriptedReply::of(Kind::TrickleBody));
    server.release();
    EXPECT_EQ(ui::HttpClient::post(server.baseAddress() + "/x", "b"), std::optional<std::string>("t"));
}

TEST(HttpClient, LimitsCanBeReadBack) {
    const ui::HttpClient::Limits defaults;
    EXPECT_EQ(defaults.connectTimeoutSeconds, 10);
    EXPECT_EQ(defaults.lowSpeedBytesPerSecond, 1);
    EXPECT_EQ(defaults.lowSpeedSeconds, 30);
    EXPECT_EQ(defaults.postDeadlineSeconds, 20);
    EXPECT_EQ(defaults.getDeadlineSeconds, 30);
    {
        ScopedLimits changed({.connectTimeoutSeconds = 3,
                              .lowSpeedBytesPerSecond = 5,
                              .lowSpeedSeconds = 7,
                              .postDeadlineSeconds = 11,
                              .getDeadlineSeconds = 13});
        const auto now = ui::HttpClient::limits();
        EXPECT_EQ(now.connectTimeoutSeconds, 3);
        EXPECT_EQ(now.lowSpeedBytesPerSecond, 5);
        EXPECT_EQ(now.lowSpeedSeconds, 7);
        EXPECT_EQ(now.postDeadlineSeconds, 11);
        EXPECT_EQ(now.getDeadlineSeconds, 13);
    }
    EXPECT_EQ(ui::HttpClient::limits().lowSpeedSeconds, 30);
    EXPECT_EQ(ui::HttpClient::limits().getDeadlineSeconds, 30);
}

}  // namespace
