// How tenlines-server reads requests off a connection: pipelined ones all
// answered in order, framing that two readers could take differently
// refused, bounds on header and body, 100-continue, HTTP/1.0.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/ServerFixture.h"
#include "sketchserver/TestDatabase.h"
#include "support/RawConnection.h"

namespace test {
namespace {

using Framing = ServerFixture;

TEST_F(Framing, PipelinedRequestsAreAllAnsweredInOrder) {
    const auto sketch = client->addSketch(userId, "pipelined");
    const std::string cookie = "Cookie: " + client->cookie() + "\r\n";
    std::string requests;
    for (const char* color : {"first", "second", "third"})
        requests += formPost("/data/add_line",
                             FormClient::encode({{"user_id", std::to_string(userId)},
                                                 {"sketch_id", std::to_string(sketch)},
                                                 {"color", color},
                                                 {"width", "2"},
                                                 {"points", "[[1,2]]"}}),
                             cookie);
    requests +=
        formPost("/data/get_lines",
                 FormClient::encode({{"user_id", std::to_string(userId)}, {"sketch_id", std::to_string(sketch)}}));

    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send(requests));
    const auto replies = connection.replies(4);
    ASSERT_EQ(replies.size(), 4u);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 3; ++i) {
        const auto reply = nlohmann::json::parse(replies[i].body);
        ASSERT_EQ(reply["result"], "Success") << replies[i].body;
        ids.push_back(reply["line_id"]);
    }
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    EXPECT_EQ(replies[3].status, 200) << replies[3].body;
    const auto lines = nlohmann::json::parse(replies[3].body)["lines"];
    std::vector<std::string> colors;
    for (const auto& line : lines) colors.push_back(line["color"]);
    EXPECT_EQ(colors, (std::vector<std::string>{"first", "second", "third"}));

    // The connection carries on after them.
    ASSERT_TRUE(connection.send(requests.substr(0, requests.find("POST", 1))));
    EXPECT_EQ(connection.replies(1).at(0).status, 200);
    EXPECT_EQ(TestDatabase(database).count("lines"), 4);
}

TEST_F(Framing, AmbiguousFramingIs400AndStoresNothing) {
    const std::string body = FormClient::encode({{"user_id", std::to_string(userId)}, {"title", "smuggled"}});
    const std::string length = std::to_string(body.size());
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    std::ostringstream rest;
    rest << std::hex << body.size() - 5;
    const std::string chunkedBody =
        "5\r\n" + body.substr(0, 5) + "\r\n" + rest.str() + "\r\n" + body.substr(5) + "\r\n0\r\n\r\n";
    struct Case {
        std::string name, headers, body;
    };
    const std::vector<Case> cases{
        {"two equal lengths", "Content-Length: " + length + "\r\nContent-Length: " + length + "\r\n", body},
        {"two lengths", "Content-Length: " + length + "\r\nContent-Length: 3\r\n", body},
        {"a list of lengths", "Content-Length: " + length + ", " + length + "\r\n", body},
        {"letters", "Content-Length: abc\r\n", body},
        {"a sign", "Content-Length: +" + length + "\r\n", body},
        {"a negative length", "Content-Length: -1\r\n", body},
        {"hex", "Content-Length: 0x10\r\n", body},
        {"length then chunked", "Content-Length: " + length + "\r\n" + chunked, chunkedBody},
        {"chunked then length", chunked + "Content-Length: " + length + "\r\n", chunkedBody},
        {"gzip", "Transfer-Encoding: gzip\r\n", body},
        {"chunked twice", chunked + chunked, chunkedBody},
        {"gzip, chunked", "Transfer-Encoding: gzip, chunked\r\n", chunkedBody},
        {"a bad chunk size", chunked, "zz\r\n" + body + "\r\n0\r\n\r\n"},
        {"a folded length", "Content-Length:\r\n " + length + "\r\n", body},
        {"a folded chunked", "Transfer-Encoding:\r\n chunked\r\n", chunkedBody},
        {"any folded field", "Content-Length: " + length + "\r\nX-Note: one\r\n\ttwo\r\n", body},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server->port());
        ASSERT_TRUE(
            connection.send("POST /data/add_sketch HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nCookie: " +
                            client->cookie() + "\r\n" + c.headers + "\r\n" + c.body));
        const auto replies = connection.replies(1);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].status, 400) << replies[0].body;
        EXPECT_EQ(nlohmann::json::parse(replies[0].body)["result"], "Failure");
        EXPECT_TRUE(connection.closedWithin(std::chrono::seconds(10)));
    }
    EXPECT_EQ(TestDatabase(database).count("sketches"), 0);

    // The same body, framed once, is taken: by length, or chunked.
    for (const auto& framing : {"Content-Length: " + length + "\r\n\r\n" + body, chunked + "\r\n" + chunkedBody}) {
        RawConnection connection(server->port());
        ASSERT_TRUE(
            connection.send("POST /data/add_sketch HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nCookie: " +
                            client->cookie() + "\r\n" + framing));
        EXPECT_EQ(connection.replies(1).at(0).status, 200);
    }
    EXPECT_EQ(TestDatabase(database).count("sketches"), 2);
}

TEST_F(Framing, HeaderAndBodyBoundsAnswerWithoutWaitingForTheBody) {
    struct Case {
        std::string name, request;
        int status;
    };
    const std::vector<Case> cases{
        {"a header over 16 KiB",
         "POST /login/login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + std::string(17 * 1024, 'x') + "\r\n\r\n", 431},
        // The body never comes: the answer does not wait for it.
        {"a length over 1 MiB",
         formPost("/login/login", "")
             .replace(formPost("/login/login", "").find("Content-Length: 0"), 17, "Content-Length: 1048577"),
         413},
        {"not a request", "HELLO\r\n\r\n", 400},
        // Lines ended by LF alone never make the blank line that ends a header.
        {"bare line feeds", "POST /login/login HTTP/1.1\nHost: 127.0.0.1\n\n", 400},
        {"a bare line feed late", "POST /login/login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Note: a\n\r\n", 400},
        {"an Expect other than 100-continue", formPost("/login/login", "", "Expect: something\r\n"), 417},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.send(c.request));
        const auto replies = connection.replies(1);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].status, c.status) << replies[0].body;
        EXPECT_EQ(nlohmann::json::parse(replies[0].body)["result"], "Failure");
    }
}

TEST_F(Framing, AClientThatExpects100ContinueIsAskedForTheBody) {
    const std::string body = FormClient::encode({{"username", kName}, {"password", kPassword}});
    const std::string request = formPost("/login/login", body, "Expect: 100-continue\r\n");
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send(request.substr(0, request.size() - body.size())));
    const auto interim = connection.replies(1);
    ASSERT_EQ(interim.size(), 1u);
    EXPECT_EQ(interim[0].status, 100);
    ASSERT_TRUE(connection.send(body));
    const auto replies = connection.replies(1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 200) << replies[0].body;
}

TEST_F(Framing, AnHttp10RequestIsAnsweredAndTheConnectionClosed) {
    std::string request = formPost("/data/get_lines", "user_id=1&sketch_id=1");
    request.replace(request.find("HTTP/1.1"), 8, "HTTP/1.0");
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send(request));
    const auto replies = connection.replies(1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 404);
    EXPECT_TRUE(connection.closedWithin(std::chrono::seconds(10)));
}

TEST_F(Framing, HeadTrailersAndHttp10AreReadStrictly) {
    // A reply to HEAD carries no body, so the next reply on the connection
    // is read whole.
    RawConnection head(server->port());
    ASSERT_TRUE(head.send("HEAD /data/get_lines HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                          formPost("/data/get_lines", "user_id=1&sketch_id=1")));
    const auto headReply = head.headReply();
    ASSERT_TRUE(headReply);
    EXPECT_EQ(headReply->status, 405);
    const auto next = head.replies(1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].status, 404) << next[0].body;
    EXPECT_EQ(nlohmann::json::parse(next[0].body)["error"], "unknown sketch_id");

    // HTTP/1.0 has no chunked bodies.
    const std::string body = FormClient::encode({{"user_id", std::to_string(userId)}, {"title", "old"}});
    std::ostringstream size;
    size << std::hex << body.size();
    const std::string chunked = size.str() + "\r\n" + body + "\r\n0\r\n";
    RawConnection old(server->port());
    ASSERT_TRUE(
        old.send("POST /data/add_sketch HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                 "Connection: keep-alive\r\nCookie: " +
                 client->cookie() + "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked + "\r\n"));
    EXPECT_EQ(old.replies(1).at(0).status, 400);
    EXPECT_TRUE(old.closedWithin(std::chrono::seconds(10)));

    // A cookie in a chunked body's trailer is no session.
    RawConnection trailer(server->port());
    ASSERT_TRUE(
        trailer.send("POST /data/add_sketch HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n" +
                     chunked + "Cookie: " + client->cookie() + "\r\n\r\n"));
    EXPECT_EQ(trailer.replies(1).at(0).status, 401);
    EXPECT_EQ(TestDatabase(database).count("sketches"), 0);
}

}  // namespace
}  // namespace test
