// Password guessing is slowed: per account and address, and per address,
// without locking the owner out from elsewhere.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/ServerFixture.h"
#include "support/Eventually.h"
#include "support/RawConnection.h"
#include "support/ScratchDirectory.h"

namespace test {
namespace {

using Throttle = ServerFixture;

// Failed logins a client address may make at one account, and at all, before
// it must wait.
constexpr int kPerAccountBurst = 10;
constexpr int kPerAddressBurst = 50;

RawReply loginFrom(int port, const std::string& address, const std::string& name, const std::string& password) {
    RawConnection connection(port, address);
    connection.send(formPost("/login/login", FormClient::encode({{"username", name}, {"password", password}})));
    auto replies = connection.replies(1, std::chrono::seconds(60));
    return replies.empty() ? RawReply{} : replies.front();
}

void expectTooMany(const RawReply& reply) {
    EXPECT_EQ(reply.status, 429) << reply.body;
    const long wait = reply.headers.count("retry-after") ? std::stol(reply.headers.at("retry-after")) : 0;
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 20);
    EXPECT_EQ(nlohmann::json::parse(reply.body)["result"], "Failure");
}

TEST_F(Throttle, GuessingAtOneAccountIsSlowedButTheOwnerElsewhereLogsIn) {
    for (int guess = 0; guess < kPerAccountBurst; ++guess) {
        SCOPED_TRACE(guess);
        EXPECT_TRUE(client->post("/login/login", {{"username", kName}, {"password", "guess " + std::to_string(guess)}})
                        .failedWith(401));
    }
    const auto tooMany = client->post("/login/login", {{"username", kName}, {"password", "one more"}});
    EXPECT_TRUE(tooMany.failedWith(429)) << tooMany.body;
    EXPECT_FALSE(tooMany.retryAfter.empty());
    // From the guessing address even the right password waits: the answer
    // tells nothing about it.
    expectTooMany(loginFrom(server->port(), "127.0.0.1", kName, kPassword));
    // The owner at another address is not locked out.
    const auto owner = loginFrom(server->port(), "127.0.0.2", kName, kPassword);
    EXPECT_EQ(owner.status, 200) << owner.body;
    EXPECT_EQ(owner.headers.count("set-cookie"), 1u);
    // Nor is another account from the guessing address.
    ASSERT_EQ(SketchServerProcess::addUser(database, "bob", "bobs password").exitStatus, 0);
    EXPECT_EQ(loginFrom(server->port(), "127.0.0.1", "bob", "bobs password").status, 200);
}

TEST_F(Throttle, OneAddressTryingManyAccountsIsSlowed) {
    // Unknown names, several connections at once; each is an account of its
    // own, so only the address's bucket empties.
    constexpr int kConnections = 5;
    std::vector<std::thread> guessers;
    std::vector<int> statuses(kPerAddressBurst);
    for (int c = 0; c < kConnections; ++c) {
        guessers.emplace_back([&, c] {
            RawConnection connection(server->port(), "127.0.0.3");
            const int share = kPerAddressBurst / kConnections;
            std::string requests;
            for (int i = 0; i < share; ++i)
                requests += formPost(
                    "/login/login",
                    FormClient::encode({{"username", "nobody" + std::to_string(c * share + i)}, {"password", "pw"}}));
            connection.send(requests);
            const auto replies = connection.replies(share, std::chrono::seconds(120));
            for (std::size_t i = 0; i < replies.size(); ++i) statuses[c * share + i] = replies[i].status;
        });
    }
    for (auto& guesser : guessers) guesser.join();
    EXPECT_EQ(statuses, std::vector<int>(kPerAddressBurst, 401));
    expectTooMany(loginFrom(server->port(), "127.0.0.3", "yet another", "pw"));
    expectTooMany(loginFrom(server->port(), "127.0.0.3", kName, kPassword));
    EXPECT_EQ(loginFrom(server->port(), "127.0.0.4", kName, kPassword).status, 200);
}

// Connections from `addresses` (127.0.0.FIRST onwards), `each` from every
// one, each sending one login for a name no account has.
std::vector<std::unique_ptr<RawConnection>> loginsFrom(int port, int first, int addresses, int each) {
    // Every connection is made first, then the requests are written in one
    // quick pass, so they arrive together however slowly connections open.
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int a = 0; a < addresses; ++a) {
        for (int i = 0; i < each; ++i)
            connections.push_back(std::make_unique<RawConnection>(port, "127.0.0." + std::to_string(first + a)));
    }
    for (std::size_t n = 0; n < connections.size(); ++n)
        connections[n]->send(formPost("/login/login", "username=nobody" + std::to_string(n) + "&password=pw"));
    return connections;
}

TEST_F(Throttle, LoginsWaitingFromOtherAddressesDoNotKeepTheOwnerBehindThemAll) {
    auto flood = loginsFrom(server->port(), 40, 6, 20);
    ASSERT_TRUE(eventually([&] { return server->err().find("POST /login/login 401") != std::string::npos; }));
    // Logins take turns by address: the owner's comes within a round or two,
    // not after every login that came first.
    EXPECT_EQ(loginFrom(server->port(), "127.0.0.60", kName, kPassword).status, 200);
    std::vector<int> statuses(flood.size(), 0);
    std::size_t answered = 0;
    for (std::size_t i = 0; i < flood.size(); ++i) {
        const auto replies = flood[i]->replies(1, std::chrono::milliseconds(0));
        if (replies.empty()) continue;
        statuses[i] = replies[0].status;
        ++answered;
    }
    EXPECT_LT(answered, flood.size() / 2);
    for (std::size_t i = 0; i < flood.size(); ++i) {
        if (statuses[i] != 0) continue;
        const auto replies = flood[i]->replies(1, std::chrono::seconds(60));
        if (!replies.empty()) statuses[i] = replies[0].status;
    }
    EXPECT_EQ(statuses, std::vector<int>(flood.size(), 401));
}

TEST_F(Throttle, OneAddressMayHaveOnlySoManyLoginsWaiting) {
    // Far more than may wait, sent faster than logins are worked out.
    auto flood = loginsFrom(server->port(), 70, 1, 200);
    std::size_t busy = 0;
    for (auto& connection : flood) {
        const auto replies = connection->replies(1, std::chrono::seconds(60));
        ASSERT_EQ(replies.size(), 1u);
        const int status = replies[0].status;
        EXPECT_TRUE(status == 401 || status == 429 || status == 503) << status;
        if (status == 503) {
            ++busy;
            EXPECT_EQ(replies[0].headers.count("retry-after"), 1u);
        }
    }
    // Once 64 wait, the next are refused at once. How many depends on how
    // fast the waiting ones are worked out while the flood is read (a
    // sanitized server reads slowly); with no bound, none would be.
    EXPECT_GT(busy, 0u);
    EXPECT_EQ(loginFrom(server->port(), "127.0.0.71", kName, kPassword).status, 200);
}

TEST(LoginQueue, ALoginThatWaitedPastTheDeadlineIsNotWorkedOut) {
    ScratchDirectory scratch;
    SketchServerProcess server(scratch.path() / "x.db", {"--request-timeout", "1"});
    // More logins than the hashing threads work out in a second.
    auto flood = loginsFrom(server.port(), 80, 8, 40);
    std::size_t late = 0;
    for (auto& connection : flood) {
        const auto replies = connection->replies(1, std::chrono::seconds(60));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_TRUE(replies[0].status == 401 || replies[0].status == 503) << replies[0].status;
        late += replies[0].status == 503;
    }
    EXPECT_GT(late, 0u);
    EXPECT_LT(late, flood.size());
}

}  // namespace
}  // namespace test
