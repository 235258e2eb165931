// tenlines-server under load: the built server on a scratch database, and
// 16 client threads on loopback posting add_line as fast as it answers.
// Prints requests per second and the latency percentiles.
//
//   build/bench/bench_server_load [requests per client, default 500]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// Client threads started, each posting one request at a time, so at most 16 requests are in flight
// at once.
constexpr int kClients = 16;

// A line of 20 points, about what a quick stroke sends.
std::string strokePoints() {
    // Builds a JSON array of [x,y] pairs, a comma before each but the first. It runs from
    // [10.000000,200.000000] to [76.500000,176.250000], since std::to_string writes six decimals.
    std::string points = "[";
    for (int i = 0; i < 20; ++i)
        points += (i ? ",[" : "[") + std::to_string(10 + i * 3.5) + "," + std::to_string(200 - i * 1.25) + "]";
    return points + "]";
}

// Reads an integer id from a JSON reply for the set-up steps that later requests depend on. No
// reply or a status other than 200 ends the program with exit code 1.
std::int64_t successId(const httplib::Result& result, const char* member) {
    if (!result || result->status != 200) {
        std::fprintf(stderr, "set-up request failed\n");
        std::exit(1);
    }
    return nlohmann::json::parse(result->body).at(member).get<std::int64_t>();
}

// Needs an ascending, non-empty vector. The index is the fraction of the size, rounded down: of
// 8000 samples, 0.50 picks index 4000. The min keeps a fraction of 1 on the last element.
double percentile(const std::vector<double>& sorted, double fraction) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * sorted.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    const int perClient = argc > 1 ? std::atoi(argv[1]) : 500;
    // atoi gives 0 for text that is no number, so that is refused here too. A count of at least 1
    // also means percentile never gets an empty vector.
    if (perClient < 1) {
        std::fprintf(stderr, "usage: bench_server_load [requests per client]\n");
        return 2;
    }
    test::ScratchDirectory scratch;
    const auto database = scratch.path() / "load.db";
    if (test::SketchServerProcess::addUser(database, "load", "load password").exitStatus != 0) return 1;
    test::SketchServerProcess server(database);

    httplib::Client setUp(server.baseAddress());
    const auto user = successId(
        setUp.Post("/login/login", httplib::Params{{"username", "load"}, {"password", "load password"}}), "user_id");
    const auto sketch =
        successId(setUp.Post("/data/add_sketch", httplib::Params{{"user_id", std::to_string(user)}, {"title", "load"}}),
                  "sketch_id");
    const httplib::Params line{{"user_id", std::to_string(user)},
                               {"sketch_id", std::to_string(sketch)},
                               {"color", "rgba(1, 0.5, 0, 1)"},
                               {"width", "3.0"},
                               {"points", strokePoints()}};

    // One slot per client, sized before any thread starts. Each thread writes only to its own
    // index and the totals are read after the joins, so no lock is needed.
    std::vector<std::vector<double>> latencies(kClients);
    std::vector<int> failures(kClients, 0);
    // The extra count is for the main thread, which takes its start time once all the clients are
    // ready, leaving thread creation out of the rate.
    std::latch start(kClients + 1);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client(server.baseAddress());
            latencies[c].reserve(perClient);
            start.arrive_and_wait();
            for (int i = 0; i < perClient; ++i) {
                const auto sent = Clock::now();
                const auto result = client.Post("/data/add_line", line);
                // Failed requests are timed as well, so they count in the percentiles and the
                // rate.
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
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
    std::sort(all.begin(), all.end());
    int failed = 0;
    for (int f : failures) failed += f;
    std::printf("add_line, %d clients x %d requests: %.0f requests/s, latency p50 %.2f ms, p99 %.2f ms, %d failed\n",
                kClients, perClient, all.size() / seconds, percentile(all, 0.50), percentile(all, 0.99), failed);
    return failed == 0 ? 0 : 1;
}
