// tenlines-server under load: the built server on scratch databases.
// First the time a login takes, alone and again while 1,000 slow clients
// hold connections open (dripping a header or a body, or sending nothing);
// then 16 client threads on loopback posting add_line to one sketch as fast
// as it answers. Then the stores under the same load: one server on SQLite,
// one on PostgreSQL, and three on one PostgreSQL database, each with 16
// client threads (an account, a session and a sketch each, client i on
// server i % 3) posting add_line and then reading get_lines on keep-alive
// connections; the one-server setups twice, with writes sharing commits
// (--group-commit on, SQLite's default) and with a transaction each
// (--group-commit off, PostgreSQL's default). PostgreSQL runs in a throwaway
// cluster started here with scripts/postgres-cluster and stopped at the end,
// also when a step fails. Prints the latencies, requests per second and their ratios, and a
// table of the stores.
//
//   build/bench/bench_server_load [requests per client, default 500]
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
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
    // Builds a JSON array of [x,y] pairs, a comma before each but the first. It runs from
    // [10.000000,200.000000] to [76.500000,176.250000], since std::to_string writes six decimals.
    std::string points = "[";
    for (int i = 0; i < 20; ++i)
        points += (i ? ",[" : "[") + std::to_string(10 + i * 3.5) + "," + std::to_string(200 - i * 1.25) + "]";
    return points + "]";
}

// Thrown, not exited, so the servers and the cluster are stopped on the way
// out; main prints it.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::int64_t successId(const httplib::Result& result, const char* member) {
    if (!result || result->status != 200) fail("a set-up request failed");
    return nlohmann::json::parse(result->body).at(member).get<std::int64_t>();
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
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

// One server on a scratch SQLite file: logins alone and beside the slow
// clients, then add_line to one sketch of one account. The failed requests.
int measureOneServer(int perClient) {
    test::ScratchDirectory scratch;
    const auto database = scratch.path() / "load.db";
    if (test::SketchServerProcess::addUser(database, "load", "load password").exitStatus != 0)
        fail("cannot add the account");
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
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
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
    return failed;
}

// A throwaway PostgreSQL cluster, by scripts/postgres-cluster, in a folder of
// its own; stopped, and the folder removed, when this goes.
class PostgresCluster {
public:
    PostgresCluster() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tenlines-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) fail("mkdtemp failed");
        folder_ = pattern;
        // The cluster's own user (when this runs as root) must reach it.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
        test::ChildProcess start(kScript, {"start", folder_.string()});
        const auto status = start.wait(std::chrono::minutes(2));
        uri_ = start.out().substr(0, start.out().find('\n'));
        if (status != 0 || uri_.empty()) {
            stop();
            fail("scripts/postgres-cluster start failed: " + start.err());
        }
    }
    ~PostgresCluster() { stop(); }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Makes the database `name` (letters, digits and _): its URI.
    std::string createDatabase(const std::string& name) const {
        std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(uri_.c_str()), &PQfinish);
        if (PQstatus(connection.get()) != CONNECTION_OK)
            fail(std::string("cannot connect to the cluster: ") + PQerrorMessage(connection.get()));
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexec(connection.get(), ("CREATE DATABASE " + name).c_str()), &PQclear);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            fail("cannot create the database " + name + ": " + PQerrorMessage(connection.get()));
        // The maintenance database's URI, postgresql:///postgres?host=…, with
        // the name in its path.
        const auto path = uri_.find('/', uri_.find("://") + 3);
        return uri_.substr(0, path + 1) + name + uri_.substr(uri_.find('?', path));
    }

private:
    static constexpr const char* kScript = TENLINES_SCRIPTS "/postgres-cluster";

    void stop() {
        test::ChildProcess stop(kScript, {"stop", folder_.string()});
        if (stop.wait(std::chrono::minutes(2)) != 0)
            std::fprintf(stderr, "bench_server_load: scripts/postgres-cluster stop %s failed: %s\n", folder_.c_str(),
                         stop.err().c_str());
        // Left by a start that failed before it wrote anything, which stop
        // leaves alone: removed only when empty.
        std::error_code error;
        std::filesystem::remove(folder_, error);
    }

    std::filesystem::path folder_;
    std::string uri_;
};

std::string accountName(int client) { return "load-" + std::to_string(client); }

// One account per client in `database` (a file or a URI).
void addAccounts(const std::filesystem::path& database) {
    for (int c = 0; c < kClients; ++c) {
        const auto added = test::SketchServerProcess::addUser(database, accountName(c), "load password");
        if (added.exitStatus != 0) fail("cannot add an account: " + added.err);
    }
}

// A client logged in, its session cookie its default header, and the sketch
// it made: the fields of its add_line and of its get_lines.
struct SignedIn {
    httplib::Params line;
    httplib::Params read;
};

std::optional<SignedIn> signIn(httplib::Client& client, int c) {
    try {
        const auto login =
            client.Post("/login/login", httplib::Params{{"username", accountName(c)}, {"password", "load password"}});
        const auto user = std::to_string(successId(login, "user_id"));
        const auto setCookie = login->get_header_value("Set-Cookie");
        client.set_default_headers({{"Cookie", setCookie.substr(0, setCookie.find(';'))}});
        const auto sketch = std::to_string(successId(
            client.Post("/data/add_sketch", httplib::Params{{"user_id", user}, {"title", "load"}}), "sketch_id"));
        return SignedIn{{{"user_id", user},
                         {"sketch_id", sketch},
                         {"color", "rgba(1, 0.5, 0, 1)"},
                         {"width", "3.0"},
                         {"points", strokePoints()}},
                        {{"user_id", user}, {"sketch_id", sketch}}};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct StoreFigures {
    double writesPerSecond = 0;
    double readsPerSecond = 0;
    std::vector<double> writes;
    std::vector<double> reads;
    int failed = 0;
};

// kClients threads, client c on servers[c % servers.size()]: each logs in and
// makes a sketch, then, all together, posts `perClient` add_line to it, and
// once every write is answered, `perClient` get_lines of it (its first page).
StoreFigures driveStore(const std::vector<std::string>& servers, int perClient) {
    std::vector<std::vector<double>> writes(kClients), reads(kClients);
    std::vector<int> failures(kClients, 0);
    std::latch ready(kClients + 1), written(kClients + 1);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client(servers[c % servers.size()]);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            const auto signedIn = signIn(client, c);
            writes[c].reserve(perClient);
            reads[c].reserve(perClient);
            ready.arrive_and_wait();
            for (int i = 0; signedIn && i < perClient; ++i) {
                const auto sent = Clock::now();
                const auto result = client.Post("/data/add_line", signedIn->line);
                writes[c].push_back(millisecondsSince(sent));
                if (!result || result->status != 200) ++failures[c];
            }
            written.arrive_and_wait();
            for (int i = 0; signedIn && i < perClient; ++i) {
                const auto sent = Clock::now();
                const auto result = client.Post("/data/get_lines", signedIn->read);
                reads[c].push_back(millisecondsSince(sent));
                if (!result || result->status != 200) ++failures[c];
            }
            if (!signedIn) failures[c] = 2 * perClient;
        });
    }
    ready.arrive_and_wait();
    const auto began = Clock::now();
    written.arrive_and_wait();
    const double writeSeconds = std::chrono::duration<double>(Clock::now() - began).count();
    const auto readsBegan = Clock::now();
    for (auto& client : clients) client.join();
    const double readSeconds = std::chrono::duration<double>(Clock::now() - readsBegan).count();

    StoreFigures figures;
    for (int c = 0; c < kClients; ++c) {
        figures.writes.insert(figures.writes.end(), writes[c].begin(), writes[c].end());
        figures.reads.insert(figures.reads.end(), reads[c].begin(), reads[c].end());
        figures.failed += failures[c];
    }
    figures.writesPerSecond = figures.writes.size() / writeSeconds;
    figures.readsPerSecond = figures.reads.size() / readSeconds;
    return figures;
}

// `count` servers on `database`, which has the clients' accounts, driven;
// `options` added to each server's command line.
StoreFigures measureStore(const std::filesystem::path& database, int count, int perClient,
                          const std::vector<std::string>& options = {}) {
    std::vector<std::unique_ptr<test::SketchServerProcess>> servers;
    std::vector<std::string> addresses;
    std::vector<std::string> arguments{"--request-timeout", "60"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    for (int s = 0; s < count; ++s) {
        servers.push_back(std::make_unique<test::SketchServerProcess>(database, arguments));
        addresses.push_back(servers.back()->baseAddress());
    }
    return driveStore(addresses, perClient);
}

void printRow(const char* setup, const StoreFigures& figures) {
    std::printf("%-32s %9.0f %7.2f %7.2f %9.0f %7.2f %7.2f %6d\n", setup, figures.writesPerSecond,
                percentile(figures.writes, 0.50), percentile(figures.writes, 0.99), figures.readsPerSecond,
                percentile(figures.reads, 0.50), percentile(figures.reads, 0.99), figures.failed);
}

// The group commit against a transaction per request, on one store: each
// setup on a fresh database (made by `fresh`). Prints both rows and the
// ratio of their writes. The failed requests.
template <typename Fresh>
int compareCommits(const char* store, int perClient, Fresh fresh) {
    const auto grouped = measureStore(fresh("grouped"), 1, perClient, {"--group-commit", "on"});
    printRow((std::string(store) + ", 1 server").c_str(), grouped);
    std::fflush(stdout);
    const auto alone = measureStore(fresh("alone"), 1, perClient, {"--group-commit", "off"});
    printRow((std::string(store) + ", 1 server, a tx each").c_str(), alone);
    std::printf("%-32s %9.2fx %6.2fx %6.2fx\n", "  group commit / a tx each",
                grouped.writesPerSecond / alone.writesPerSecond,
                percentile(grouped.writes, 0.50) / percentile(alone.writes, 0.50),
                percentile(grouped.writes, 0.99) / percentile(alone.writes, 0.99));
    std::fflush(stdout);
    return grouped.failed + alone.failed;
}

// The stores side by side under the same load. The failed requests.
int compareStores(int perClient) {
    std::printf(
        "\nstores, %d clients (an account, a session and a sketch each) x %d add_line, then x %d get_lines of "
        "their sketch (its first page, up to 100 lines); latency in ms:\n",
        kClients, perClient, perClient);
    std::printf("%-32s %9s %7s %7s %9s %7s %7s %6s\n", "setup", "writes/s", "p50", "p99", "reads/s", "p50", "p99",
                "failed");
    std::fflush(stdout);
    int failed = 0;
    {
        test::ScratchDirectory scratch;
        failed += compareCommits("SQLite", perClient, [&](const std::string& name) {
            const auto database = scratch.path() / (name + ".db");
            addAccounts(database);
            return database;
        });
    }
    PostgresCluster cluster;
    failed += compareCommits("PostgreSQL", perClient, [&](const std::string& name) {
        const std::filesystem::path database = cluster.createDatabase("bench_one_server_" + name);
        addAccounts(database);
        return database;
    });
    {
        const std::filesystem::path database = cluster.createDatabase("bench_three_servers");
        addAccounts(database);
        const auto figures = measureStore(database, 3, perClient);
        printRow("PostgreSQL, 3 servers, 1 db", figures);
        failed += figures.failed;
    }
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    const int perClient = argc > 1 ? std::atoi(argv[1]) : 500;
    if (perClient < 1) {
        std::fprintf(stderr, "usage: bench_server_load [requests per client]\n");
        return 2;
    }
    try {
        rlimit files{};
        ::getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur < kSlowClients + 100)
            fail("too few file descriptors for the slow clients");
        int failed = measureOneServer(perClient);
        failed += compareStores(perClient);
        return failed == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_server_load: %s\n", error.what());
        return 1;
    }
}
