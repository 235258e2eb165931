// Clients that connect and then send slowly, or nothing: they hold no
// thread, so others are answered meanwhile, and each is closed at its
// deadline; one address holds only its share of connections.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "support/Eventually.h"
#include "support/RawConnection.h"
#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

constexpr std::size_t kSlowClients = 600;
constexpr int kRequestTimeoutSeconds = 5;

// Raises this process's open-file limit as far as it may go; answers it.
rlim_t raisedFileLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

enum class Slowness { Idle, DrippingHeader, DrippingBody };

TEST(SlowClients, HundredsHeldOpenDelayNoLoginAndAreClosedAtTheirDeadline) {
    ASSERT_GE(raisedFileLimit(), kSlowClients + 100) << "too few file descriptors for the slow clients";
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    SketchServerProcess server(database, {"--request-timeout", std::to_string(kRequestTimeoutSeconds)});

    // From three addresses, under the bound of connections per address.
    struct Slow {
        std::unique_ptr<RawConnection> connection;
        Slowness slowness;
    };
    std::vector<Slow> slow;
    for (std::size_t i = 0; i < kSlowClients; ++i) {
        const auto slowness = static_cast<Slowness>(i % 3);
        auto connection = std::make_unique<RawConnection>(server.port(), "127.0.0." + std::to_string(2 + i % 3));
        if (slowness == Slowness::DrippingHeader)
            connection->send("POST /login/login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-");
        if (slowness == Slowness::DrippingBody)
            connection->send(formPost("/login/login", std::string(1000, 'x')).substr(0, 150));
        slow.push_back({std::move(connection), slowness});
    }
    std::atomic<bool> dripping = true;
    std::thread drip([&] {
        while (dripping) {
            for (auto& client : slow)
                if (client.slowness != Slowness::Idle) client.connection->send("a");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    // A login is answered while every slow client is still connected.
    const auto user = FormClient(server.baseAddress()).login("ada", "pw");
    EXPECT_EQ(user, 1);
    std::size_t stillOpen = 0;
    for (auto& client : slow) stillOpen += client.connection->open();
    EXPECT_EQ(stillOpen, kSlowClients);

    // Dripping does not put the deadline off: each is closed when it passes.
    std::size_t closed = 0;
    for (auto& client : slow)
        closed += client.connection->closedWithin(std::chrono::seconds(4 * kRequestTimeoutSeconds));
    EXPECT_EQ(closed, kSlowClients);
    dripping = false;
    drip.join();
}

TEST(SlowClients, OneAddressHoldsItsShareOfConnectionsOnly) {
    constexpr int kShare = 20;
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    SketchServerProcess server(database, {"--connections-per-address", std::to_string(kShare)});
    const std::string login = formPost("/login/login", "username=ada&password=pw");
    const auto logsIn = [&](const std::string& address) {
        RawConnection connection(server.port(), address);
        connection.send(login);
        const auto replies = connection.replies(1);
        return !replies.empty() && replies[0].status == 200;
    };

    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < kShare; ++i) held.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
    // Once the server has taken them all, one more from there is closed at
    // once, while another address is served.
    ASSERT_TRUE(logsIn("127.0.0.3"));
    RawConnection oneMore(server.port(), "127.0.0.2");
    oneMore.send(login);
    EXPECT_TRUE(oneMore.replies(1).empty());
    EXPECT_TRUE(oneMore.closedWithin(std::chrono::seconds(10)));
    for (auto& connection : held) EXPECT_TRUE(connection->open());

    // When they go, the address is served again.
    held.clear();
    EXPECT_TRUE(eventually([&] { return logsIn("127.0.0.2"); }));
}

TEST(SlowClients, BodiesHeldAtOnceAreBoundedByAddress) {
    // Bodies of the largest size that one address may have held at once.
    constexpr std::size_t kShare = 16;
    constexpr std::size_t kTried = 30;
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    SketchServerProcess server(database);
    const std::string padded = "username=ada&password=pw&pad=" + std::string((1 << 20) - 29, 'x');
    const auto logsIn = [&](const std::string& address) {
        RawConnection connection(server.port(), address);
        connection.send(formPost("/login/login", padded));
        const auto replies = connection.replies(1);
        return !replies.empty() && replies[0].status == 200;
    };

    // Each announces a body of 1 MiB and sends a little of it.
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (std::size_t i = 0; i < kTried; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
        stalled.back()->send(formPost("/login/login", padded).substr(0, 200));
    }
    std::vector<bool> refused(kTried, false);
    const auto refusedCount = [&] {
        for (std::size_t i = 0; i < kTried; ++i) {
            if (refused[i]) continue;
            const auto replies = stalled[i]->replies(1, std::chrono::milliseconds(0));
            if (!replies.empty()) {
                EXPECT_EQ(replies[0].status, 503);
                EXPECT_EQ(replies[0].headers.count("retry-after"), 1u);
                refused[i] = true;
            }
        }
        return static_cast<std::size_t>(std::count(refused.begin(), refused.end(), true));
    };
    EXPECT_TRUE(eventually([&] { return refusedCount() >= kTried - kShare; }));
    // Another address still sends a body of that size.
    EXPECT_TRUE(logsIn("127.0.0.3"));
    EXPECT_EQ(refusedCount(), kTried - kShare);

    // When the held ones go, the address has room again.
    stalled.clear();
    EXPECT_TRUE(eventually([&] { return logsIn("127.0.0.2"); }));
}

}  // namespace
}  // namespace test
