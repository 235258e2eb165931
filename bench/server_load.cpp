// tenlines-server under load: the built server on a scratch database.
// First the time a login takes, alone and again while 1,000 slow clients
// hold connections open (dripping a header or a body, or sending nothing);
// then 16 client threads on loopback posting add_line as fast as it answers.
// Prints the latencies, requests per second and their ratios.
//
//   build/bench/bench_server_load [requests per client, default 500]
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "support/RawConnection.h"
#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 16;
constexpr int kLogins = 20;
constexpr std::size_t kSlowClients = 1000;
// Slow clients come from this many loopback addresses, each under the
// server's bound of connections per address.
constexpr int kSlowAddresses = 5;

// A line of 20 points, about what a quick stroke sends.
std::string strokePoints() {
    std::string points = "[";
    for (int i = 0; i < 20; ++i)
        points += (i ? ",[" : "[") + std::to_string(10 + i * 3.5) + "," + std::to_string(200 - i * 1.25) + "]";
    return points + "]";
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_server_load: %s\n", what);
    std::exit(1);
}

std::int64_t successId(const httplib::Result& result, const char* member) {
    if (!result || result->status != 200) fail("a set-up request failed");
    return nlohmann::json::parse(result->body).at(member).get<std::int64_t>();
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// kLogins logins one after another, each on a new connection: their times.
std::vector<double> loginTimes(const std::string& baseAddress) {
    std::vector<double> times;
    for (int i = 0; i < kLogins; ++i) {
        httplib::Client client(baseAddress);
        const auto sent = Clock::now();
        const auto result =
            client.Post("/login/login", httplib::Params{{"username", "load"}, {"password", "load password"}});
        times.push_back(millisecondsSince(sent));
        if (!result || result->status != 200) fail("a login failed");
    }
    return times;
}

// Connections that send a header or a body a byte at a time, or nothing,
// while they live.
class SlowClients {
public:
    explicit SlowClients(int port) {
        for (std::size_t i = 0; i < kSlowClients; ++i) {
            auto connection =
                std::make_unique<test::RawConnection>(port, "127.0.0." + std::to_string(2 + i % kSlowAddresses));
            if (i % 3 == 1) connection->send("POST /login/login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-");
            if (i % 3 == 2) connection->send(test::formPost("/login/login", std::string(1000, 'x')).substr(0, 150));
            if (i % 3 != 0) dripping_.push_back(connection.get());
            connections_.push_back(std::move(connection));
        }
        drip_ = std::thread([this] {
            while (!leaving_) {
                for (auto* connection : dripping_) connection->send("a");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~SlowClients() {
        leaving_ = true;
        drip_.join();
    }
    std::size_t open() {
        std::size_t count = 0;
        for (auto& connection : connections_) count += connection->open();
        return count;
    }

private:
    std::vector<std::unique_ptr<test::RawConnection>> connections_;
    std::vector<test::RawConnection*> dripping_;
    std::atomic<bool> leaving_{false};
    std::thread drip_;
};

}  // namespace

int main(int argc, char** argv) {
    const int perClient = argc > 1 ? std::atoi(argv[1]) : 500;
    if (perClient < 1) {
        std::fprintf(stderr, "usage: bench_server_load [requests per client]\n");
        return 2;
    }
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur < kSlowClients + 100)
        fail("too few file descriptors for the slow clients");

    test::ScratchDirectory scratch;
    const auto database = scratch.path() / "load.db";
    if (test::SketchServerProcess::addUser(database, "load", "load password").exitStatus != 0) return 1;
    test::SketchServerProcess server(database, {"--request-timeout", "60"});

    const auto alone = loginTimes(server.baseAddress());
    std::vector<double> held;
    std::size_t heldOpen = 0;
    {
        SlowClients slow(server.port());
        held = loginTimes(server.baseAddress());
        heldOpen = slow.open();
    }
    std::printf("login, %d one after another: p50 %.1f ms, slowest %.1f ms\n", kLogins, percentile(alone, 0.5),
                percentile(alone, 1.0));
    std::printf(
        "login, %d one after another with %zu slow connections held (%zu still open after): p50 %.1f ms, "
        "slowest %.1f ms (%.2f and %.2f of the logins alone)\n",
        kLogins, kSlowClients, heldOpen, percentile(held, 0.5), percentile(held, 1.0),
        percentile(held, 0.5) / percentile(alone, 0.5), percentile(held, 1.0) / percentile(alone, 1.0));

    httplib::Client setUp(server.baseAddress());
    const auto login = setUp.Post("/login/login", httplib::Params{{"username", "load"}, {"password", "load password"}});
    const auto user = successId(login, "user_id");
    const std::string cookie =
        login->get_header_value("Set-Cookie").substr(0, login->get_header_value("Set-Cookie").find(';'));
    setUp.set_default_headers({{"Cookie", cookie}});
    const auto sketch =
        successId(setUp.Post("/data/add_sketch", httplib::Params{{"user_id", std::to_string(user)}, {"title", "load"}}),
                  "sketch_id");
    const httplib::Params line{{"user_id", std::to_string(user)},
                               {"sketch_id", std::to_string(sketch)},
                               {"color", "rgba(1, 0.5, 0, 1)"},
                               {"width", "3.0"},
                               {"points", strokePoints()}};

    std::vector<std::vector<double>> latencies(kClients);
    std::vector<int> failures(kClients, 0);
    std::latch start(kClients + 1);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client(server.baseAddress());
            client.set_default_headers({{"Cookie", cookie}});
            latencies[c].reserve(perClient);
            start.arrive_and_wait();
            for (int i = 0; i < perClient; ++i) {
                const auto sent = Clock::now();
                const auto result = client.Post("/data/add_line", line);
                latencies[c].push_back(millisecondsSince(sent));
                if (!result || result->status != 200) ++failures[c];
            }
        });
    }
    start.arrive_and_wait();
    const auto began = Clock::now();
    for (auto& client : clients) client.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();

    std::vector<double> all;
    for (const auto& some : latencies) all.insert(all.end(), some.begin(), some.end());
    int failed = 0;
    for (int f : failures) failed += f;
    std::printf("add_line, %d clients x %d requests: %.0f requests/s, latency p50 %.2f ms, p99 %.2f ms, %d failed\n",
                kClients, perClient, all.size() / seconds, percentile(all, 0.50), percentile(all, 0.99), failed);
    return failed == 0 ? 0 : 1;
}
