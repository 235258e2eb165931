/*
 * Runs HttpClient's post and get against a local server that answers each request with the next
 * reply in its queue, then checks both what came back and what the server was sent. Replies must
 * therefore be queued before the transfer that uses them, in the order in which the requests,
 * redirects included, will arrive. A failed transfer shows as an empty optional, which the tests
 * keep apart from an empty reply. The transfer limits are shared by the whole client, so a test
 * that changes them does so through a scoped object that puts the old ones back. Cookies belong to
 * a session object passed to post, and get takes none.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/SessionCookies.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/SilentListener.h"
#include "support/TestHttpServer.h"

namespace {

using test::ScriptedReply;
using test::TestHttpServer;
using Kind = ScriptedReply::Kind;

// Lowers the transfer limits for one test and restores them after.
class ScopedLimits {
public:
    // The old limits are read in the initialiser, before the body replaces them. Fields that a
    // caller leaves out of a designated initialiser take their defaults, not the values in force.
    explicit ScopedLimits(ui::HttpClient::Limits limits) : saved_(ui::HttpClient::limits()) {
        ui::HttpClient::setLimits(limits);
    }
    // Runs on an early return from a failed ASSERT too, so later tests do not inherit the
    // shortened limits.
    ~ScopedLimits() { ui::HttpClient::setLimits(saved_); }

private:
    ui::HttpClient::Limits saved_;
};

// A post in a session of its own, so no cookie of another test is sent.
std::optional<std::string> post(const std::string& url, const std::string& body) {
    // The session dies with this call, so cookies set by the reply are dropped as well.
    ui::SessionCookies cookies;
    return ui::HttpClient::post(url, body, cookies);
}

// A file in the temporary directory that exists as long as the object. The process id keeps test
// programs running side by side apart, and the counter keeps the files of one program apart.
class TempFile {
public:
    explicit TempFile(const std::string& contents)
        : path_(std::filesystem::temp_directory_path() /
                ("tenlines-http-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        // The stream is a temporary, closed at the end of this statement, so the contents are on
        // file before anyone can ask for the address.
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
    // The length is given because the body holds a zero byte: nine characters up to "%00", then
    // the zero, then "z", 11 in all. Built without the length, the string would end after nine.
    const std::string body("a=1&b=%00\0z", 11);
    const auto reply = post(server.baseAddress() + "/some/path", body);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, "reply \x01 bytes");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/some/path");
    EXPECT_EQ(requests[0].body, body);
}

// An error status still gives the caller the reply's body; an empty optional is kept for transfers
// that fail.
TEST(HttpClient, StatusCodeIsNotExamined) {
    const int statuses[] = {200, 201, 400, 404, 500, 503};
    TestHttpServer server;
    for (int status : statuses) {
        SCOPED_TRACE(status);
        server.enqueue(ScriptedReply::answer("status " + std::to_string(status), status));
        EXPECT_EQ(post(server.baseAddress() + "/x", "b"),
                  std::optional<std::string>("status " + std::to_string(status)));
    }
}

TEST(HttpClient, EmptyReplyIsAnEmptyStringNotAFailure) {
    TestHttpServer server;
    server.enqueue(ScriptedReply::answer(""));
    EXPECT_EQ(post(server.baseAddress() + "/x", ""), std::optional<std::string>(""));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "");
}

TEST(HttpClient, PostDoesNotFollowRedirects) {
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        // The target is a server of its own, so a followed redirect would show up in its log and
        // not be mistaken for the first request. Statuses 307 and 308 matter most here, since
        // following them means sending the same body again.
        TestHttpServer elsewhere;
        TestHttpServer server;
        server.enqueue(ScriptedReply::redirectTo(elsewhere.baseAddress() + "/login", status));
        EXPECT_EQ(post(server.baseAddress() + "/login", "username=ann&password=pw"),
                  std::optional<std::string>("moved"));
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_TRUE(elsewhere.requests().empty());
    }
}

// Queues `redirects` redirects from /hop0 onwards, then "picture" at the end
// of the chain; returns the chain's first address.
std::string enqueueRedirectChain(TestHttpServer& server, int redirects, int status = 302) {
    // The reply to /hop0 points to /hop1, and so on, which is why the count starts at 1. With two
    // redirects the queue holds "go to /hop1", "go to /hop2" and "picture", and the server sees
    // /hop0, /hop1 and /hop2.
    for (int hop = 1; hop <= redirects; ++hop) {
        server.enqueue(ScriptedReply::redirectTo(server.baseAddress() + "/hop" + std::to_string(hop), status));
    }
    server.enqueue(ScriptedReply::answer("picture"));
    return server.baseAddress() + "/hop0";
}

TEST(HttpClient, GetFollowsUpToFiveRedirects) {
    struct Case {
        int redirects;
        bool loads;
    };
    // The limit is tested on both sides: five redirects load the picture with six requests, while
    // a chain of six stops after the same six requests, with /hop6 never asked for.
    const Case cases[] = {{1, true}, {5, true}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirects);
        TestHttpServer server;
        const std::string start = enqueueRedirectChain(server, c.redirects);
        const auto picture = ui::HttpClient::get(start, 100);
        const auto requests = server.requests();
        if (c.loads) {
            EXPECT_EQ(picture, std::optional<std::string>("picture"));
            ASSERT_EQ(requests.size(), static_cast<std::size_t>(c.redirects) + 1);
        } else {
            EXPECT_EQ(picture, std::nullopt);
            // The first address and five redirects; the sixth is not followed.
            ASSERT_EQ(requests.size(), 6u);
        }
        // The size was asserted above, so this loop cannot pass by running over too few requests.
        for (std::size_t hop = 0; hop < requests.size(); ++hop) {
            EXPECT_EQ(requests[hop].method, "GET");
            EXPECT_EQ(requests[hop].path, "/hop" + std::to_string(hop));
        }
    }
}

TEST(HttpClient, GetFollowsEveryRedirectStatus) {
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        TestHttpServer server;
        // The chain is queued while the arguments are evaluated, so the replies are ready before
        // the transfer starts.
        EXPECT_EQ(ui::HttpClient::get(enqueueRedirectChain(server, 1, status), 100),
                  std::optional<std::string>("picture"));
    }
}

TEST(HttpClient, GetRedirectLoopFails) {
    TestHttpServer server;
    const std::string loop = server.baseAddress() + "/loop";
    // More than the client may follow; what is left over would answer 404 with an empty body.
    for (int i = 0; i < 10; ++i) server.enqueue(ScriptedReply::redirectTo(loop));
    EXPECT_EQ(ui::HttpClient::get(loop, 100), std::nullopt);
    // The first request and five followed redirects make six; the other four queued replies stay
    // unused.
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST(HttpClient, GetRedirectsLeadToHttpAndHttpsOnly) {
    // A followed redirect to a listener that never answers ends at this deadline.
    ScopedLimits quick({.getDeadlineSeconds = 1});
    {
        SCOPED_TRACE("file");
        TempFile file("local secret");
        // Reading the file directly must work first. Otherwise the empty result below could come
        // from an unreadable file and not from the refused redirect.
        ASSERT_EQ(ui::HttpClient::get(file.url(), 100), std::optional<std::string>("local secret"));
        TestHttpServer server;
        server.enqueue(ScriptedReply::redirectTo(file.url()));
        EXPECT_EQ(ui::HttpClient::get(server.baseAddress() + "/p", 100), std::nullopt);
        EXPECT_EQ(server.requests().size(), 1u);
    }
    struct Case {
        const char* scheme;
        bool followed;
    };
    // Both cases end without a reply, since the listener never answers, so the result cannot tell
    // them apart. Whether the listener was connected to does: ftp must not get that far, and https
    // must.
    const Case cases[] = {{"ftp", false}, {"https", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        test::SilentListener listener;
        TestHttpServer server;
        server.enqueue(ScriptedReply::redirectTo(listener.address(c.scheme) + "/p"));
        EXPECT_EQ(ui::HttpClient::get(server.baseAddress() + "/p", 100), std::nullopt);
        EXPECT_EQ(listener.wasConnected(), c.followed);
    }
}

TEST(HttpClient, GetCapAppliesToTheFinalBodyOfARedirect) {
    TestHttpServer server;
    // The redirect's own body ("moved") does not count towards the cap.
    server.enqueue(ScriptedReply::redirectTo(server.baseAddress() + "/a"));
    // The replies are used in pairs: /x takes its redirect and the 1000 bytes, /y takes the next
    // redirect and the 1001 bytes. With a cap of 1000, one byte decides between the whole body and
    // nothing.
    server.enqueue(ScriptedReply::answer(std::string(1000, 'p')));
    server.enqueue(ScriptedReply::redirectTo(server.baseAddress() + "/b"));
    server.enqueue(ScriptedReply::answer(std::string(1001, 'p')));
    EXPECT_EQ(ui::HttpClient::get(server.baseAddress() + "/x", 1000), std::optional<std::string>(std::string(1000, 'p')));
    EXPECT_EQ(ui::HttpClient::get(server.baseAddress() + "/y", 1000), std::nullopt);
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST(HttpClient, PostRefusesProtocolsOtherThanHttp) {
    TempFile file("secret file contents");
    // The file exists and can be read by a get, so it is the protocol that makes the post fail.
    EXPECT_EQ(post(file.url(), "b"), std::nullopt);
    EXPECT_EQ(post("ftp://127.0.0.1:1/x", "b"), std::nullopt);
    EXPECT_EQ(post("not a url", "b"), std::nullopt);
}

TEST(HttpClient, GetReadsFilesWithinTheCap) {
    TempFile file("picture bytes");
    // "picture bytes" is 13 characters long, so a cap of 13 lets it through. A cap of 12 gives
    // nothing at all, not the first 12 bytes.
    EXPECT_EQ(ui::HttpClient::get(file.url(), 13), std::optional<std::string>("picture bytes"));
    EXPECT_EQ(ui::HttpClient::get(file.url(), 12), std::nullopt);
    EXPECT_EQ(ui::HttpClient::get("ftp://127.0.0.1:1/x", 100), std::nullopt);
}

TEST(HttpClient, FailedTransfersGiveNothing) {
    {
        SCOPED_TRACE("nothing listening");
        EXPECT_EQ(post(TestHttpServer::unusedAddress() + "/x", "b"), std::nullopt);
    }
    {
        SCOPED_TRACE("connection dropped without an answer");
        TestHttpServer server;
        server.enqueue(ScriptedReply::of(Kind::CloseWithoutAnswer));
        EXPECT_EQ(post(server.baseAddress() + "/x", "b"), std::nullopt);
        // The request did reach the server, so this failure comes after sending, unlike the one
        // above. A count of one also shows that the post was not sent again.
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST(HttpClient, ReplyCapIsInclusive) {
    const std::size_t cap = ui::HttpClient::kReplyCap;
    for (bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with length");
        TestHttpServer server;
        ScriptedReply atCap = ScriptedReply::answer(std::string(cap, 'a'));
        // A chunked reply does not announce its size, so the cap has to be kept by counting the
        // bytes as they arrive; a reply with a length could be refused from its header. Both ways
        // must draw the line at the same byte.
        atCap.chunked = chunked;
        ScriptedReply overCap = ScriptedReply::answer(std::string(cap + 1, 'b'));
        overCap.chunked = chunked;
        server.enqueue(atCap);
        server.enqueue(overCap);
        const auto first = post(server.baseAddress() + "/x", "b");
        // Stops the test here on a failed transfer, because the next line dereferences the result.
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->size(), cap);
        EXPECT_EQ(post(server.baseAddress() + "/x", "b"), std::nullopt);
    }
}

// A get is held to the cap passed with the call, where a post has the fixed kReplyCap.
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
    // The body has no end, so the client has to break off the transfer itself, and what it had
    // received by then is not handed over.
    EXPECT_EQ(post(server.baseAddress() + "/x", "b"), std::nullopt);
}

TEST(HttpClient, StalledBodyIsAbandoned) {
    // The reply headers and first bytes stay far below 1000 bytes a second.
    ScopedLimits quick({.connectTimeoutSeconds = 10, .lowSpeedBytesPerSecond = 1000, .lowSpeedSeconds = 1});
    TestHttpServer server;
    server.enqueue(ScriptedReply::of(Kind::StalledBody));
    // The post deadline keeps its default of 20 seconds, so the one second of slow transfer is
    // reached long before it.
    EXPECT_EQ(post(server.baseAddress() + "/x", "b"), std::nullopt);
}

TEST(HttpClient, StalledBodyCompletesWhenItResumes) {
    // Same script, but the server resumes before the limit can fire.
    TestHttpServer server;
    server.enqueue(ScriptedReply::of(Kind::StalledBody));
    // Released before the post is sent, so the server does not hold back the rest when it comes to
    // the pause. The whole body is then "partial", which here is a complete reply.
    server.release();
    EXPECT_EQ(post(server.baseAddress() + "/x", "b"), std::optional<std::string>("partial"));
}

TEST(HttpClient, TrickleIsCutOffByTheDeadline) {
    // A byte every 50 ms keeps far above the stall limit, so only the deadline
    // ends the transfer. The other transfer's deadline stays long, so each case
    // shows that its own deadline is the one applied.
    struct Case {
        const char* transfer;
        ui::HttpClient::Limits limits;
        bool behindRedirect;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        std::optional<std::string> (*run)(const std::string& url);
    };
    // At a byte every 50 ms, one second brings about 20 bytes. That is well above the default
    // stall limit of one byte a second and well below the get's cap of 100, so neither can end the
    // transfer before the deadline.
    const Case cases[] = {
        {"post", {.postDeadlineSeconds = 1, .getDeadlineSeconds = 3600}, false,
         [](const std::string& url) { return post(url, "b"); }},
        {"get behind a redirect", {.postDeadlineSeconds = 3600, .getDeadlineSeconds = 1}, true,
         [](const std::string& url) { return ui::HttpClient::get(url, 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transfer);
        ScopedLimits deadline(c.limits);
        TestHttpServer server;
        // The redirect comes first in the queue, so the get reaches the trickle as its second
        // request, and the deadline must still hold there.
        if (c.behindRedirect) server.enqueue(ScriptedReply::redirectTo(server.baseAddress() + "/trickle"));
        server.enqueue(ScriptedReply::of(Kind::TrickleBody));
        EXPECT_EQ(c.run(server.baseAddress() + "/x"), std::nullopt);
    }
}

TEST(HttpClient, TrickleCompletesWhenReleased) {
    // Same script, but the server ends the body after its first byte.
    TestHttpServer server;
    server.enqueue(ScriptedReply::of(Kind::TrickleBody));
    // As the release comes before the post, the body is just "t", and the transfer ends normally
    // under the default limits.
    server.release();
    EXPECT_EQ(post(server.baseAddress() + "/x", "b"), std::optional<std::string>("t"));
}

// A reply that sets a session cookie, as the sketch server's login does.
ScriptedReply settingSession(const std::string& token) {
    ScriptedReply reply = ScriptedReply::answer("{}");
    // Path=/ makes a cookie set by /login/login valid for /data/ addresses too; without it the
    // cookie would be tied to /login. Max-Age is seven days in seconds, 7 * 24 * 3600 = 604800, so
    // it cannot run out during a test. The attributes are for the client: what goes back is the
    // name and value alone.
    reply.headers.emplace("Set-Cookie",
                          "tenlines_session=" + token + "; Max-Age=604800; Path=/; HttpOnly; SameSite=Strict");
    return reply;
}

// What a reply sets comes back with the later posts of the same session,
// their bodies unchanged, and with nothing else: not with another
// session's posts, nor with a GET.
TEST(HttpClient, APostsSessionSendsBackTheCookiesItsRepliesSet) {
    const std::string token = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    TestHttpServer server;
    server.enqueue(settingSession(token));
    // One reply for each of the four transfers after the login. None of them sets a cookie, so
    // what the last post sends must come from the login reply.
    for (int i = 0; i < 4; ++i) server.enqueue(ScriptedReply::answer("ok"));
    ui::SessionCookies session;
    ui::SessionCookies otherSession;
    const std::string base = server.baseAddress();
    ASSERT_TRUE(ui::HttpClient::post(base + "/login/login", "username=ann&password=pw", session));
    ASSERT_TRUE(ui::HttpClient::post(base + "/data/add_sketch", "user_id=1&title=a", session));
    // The same server is asked in another session, so the host and path alone would allow the
    // cookie, and the session is what must hold it back.
    ASSERT_TRUE(ui::HttpClient::post(base + "/data/add_line", "user_id=1&sketch_id=2", otherSession));
    ASSERT_TRUE(ui::HttpClient::get(base + "/picture.png", 100));
    ASSERT_TRUE(ui::HttpClient::post(base + "/data/get_lines", "user_id=1&sketch_id=2", session));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 5u);
    using Values = std::vector<std::string>;
    const Values sent = {"tenlines_session=" + token};
    // The first post goes out before any reply has arrived, so its session is still empty.
    EXPECT_EQ(requests[0].headerValues("Cookie"), Values{});
    EXPECT_EQ(requests[1].headerValues("Cookie"), sent);
    EXPECT_EQ(requests[1].body, "user_id=1&title=a");
    EXPECT_EQ(requests[2].headerValues("Cookie"), Values{}) << "another session";
    EXPECT_EQ(requests[3].headerValues("Cookie"), Values{}) << "a GET";
    // The cookie is still there after the other session's post and the GET, and it appears once.
    EXPECT_EQ(requests[4].headerValues("Cookie"), sent);
    EXPECT_EQ(requests[4].body, "user_id=1&sketch_id=2");
}

// A GET neither sends a session's cookie nor keeps one its reply sets.
TEST(HttpClient, AGetKeepsNoCookie) {
    TestHttpServer server;
    // The first GET's reply offers a cookie, and the second GET goes to the same server, where a
    // kept cookie would be sent back.
    server.enqueue(settingSession(std::string(64, 'f')));
    server.enqueue(ScriptedReply::answer("picture"));
    ASSERT_TRUE(ui::HttpClient::get(server.baseAddress() + "/a.png", 100));
    ASSERT_TRUE(ui::HttpClient::get(server.baseAddress() + "/b.png", 100));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].headerValues("Cookie").empty());
}

// Transfers on several threads may carry one session at once; each reply
// sets the cookie anew, and every request after the first carries it.
TEST(HttpClient, ThreadsShareASessionsCookies) {
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 5;
    const std::string token(64, 'c');
    TestHttpServer server;
    server.enqueue(settingSession(token));
    // With the login's reply this makes 1 + 4 * 5 = 21 queued replies, one for each request.
    for (int i = 0; i < kThreads * kPostsEach; ++i) server.enqueue(settingSession(token));
    ui::SessionCookies session;
    // The login finishes before any thread starts. If it ran beside them, some posts could go out
    // before the cookie was set.
    ASSERT_TRUE(ui::HttpClient::post(server.baseAddress() + "/login/login", "", session));
    // Threads count their failures here, and the main thread checks the sum once they are done.
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPostsEach; ++i)
                if (!ui::HttpClient::post(server.baseAddress() + "/data/add_line", "b", session)) ++failed;
        });
    }
    // The threads use the server, the session and the counter by reference, so all must have ended
    // before the results are read or those objects go away.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failed.load(), 0);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(1 + kThreads * kPostsEach));
    // Starts after the login, which had no cookie to send. The posts may arrive in any order, but
    // each must carry exactly one value, so setting the same cookie again has to replace it and
    // not add a second.
    for (std::size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].headerValues("Cookie"), std::vector<std::string>{"tenlines_session=" + token}) << i;
}

TEST(HttpClient, LimitsCanBeReadBack) {
    // A fresh Limits holds the defaults whatever the client is using at the moment.
    const ui::HttpClient::Limits defaults;
    EXPECT_EQ(defaults.connectTimeoutSeconds, 10);
    EXPECT_EQ(defaults.lowSpeedBytesPerSecond, 1);
    EXPECT_EQ(defaults.lowSpeedSeconds, 30);
    EXPECT_EQ(defaults.postDeadlineSeconds, 20);
    EXPECT_EQ(defaults.getDeadlineSeconds, 30);
    {
        // Five different values, none of them a default, so a field that was lost or swapped with
        // another would show.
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
    // The scope has closed, so the values from before it must be back. They equal the defaults as
    // long as each earlier test has restored what it changed.
    EXPECT_EQ(ui::HttpClient::limits().lowSpeedSeconds, 30);
    EXPECT_EQ(ui::HttpClient::limits().getDeadlineSeconds, 30);
}

}  // namespace
