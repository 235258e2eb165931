/*
 * Wires the two services to their URL paths and runs the HTTP server over them until a signal
 * stops it. The connection limit is worked out from the process's open-file limit before the
 * server is built. The order is bind, then the signal handler, then run, so a failed bind returns
 * before anything is announced.
 */
#include "sketchserver/runServer.h"

#include <sys/resource.h>

#include <cstdio>

#include "sketchserver/SharingService.h"
#include "sketchserver/SketchServer.h"
#include "sketchserver/SketchService.h"

namespace sketchserver {

namespace {

// Descriptors kept for what is not a client's connection: the listening
// socket, the standard streams and libraries' own, and for each worker
// thread an SQLite connection with its journal and shared memory.
rlim_t reservedDescriptors() {
    // With 8 worker threads this is 64 + 32 = 96.
    return 64 + 4 * SketchServer::workerThreads();
}

// Raises the open-file limit as far as this process may, and answers how
// many connections fit under it.
std::size_t connectionsThatFit() {
    const rlim_t reserved = reservedDescriptors();
    rlimit limit{};
    // A modest fixed number when the limit cannot be read.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 256;
    if (limit.rlim_cur < limit.rlim_max) {
        // A process may raise its soft limit up to the hard one without privilege. The limit is
        // read again afterwards, so the count rests on what is really in force even if raising it
        // failed.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    // With 96 reserved, a limit of 1024 leaves 928 connections. A limit of 150 is not above 192,
    // so half of it, 75, is used; subtracting from a limit below the reserve would wrap round, as
    // rlim_t is unsigned.
    return limit.rlim_cur > 2 * reserved ? limit.rlim_cur - reserved : limit.rlim_cur / 2;
}

}  // namespace

int runServer(SketchStore& store, const ServerOptions& options, StopSignals& signals) {
    SketchService sketches(store);
    SharingService sharing(store);
    // The handler holds its service by reference, so sketches and sharing are declared before the
    // server and outlive it. The method pointer is copied.
    const auto endpoint = [](const char* path, auto& service, auto method, bool hashesPasswords = false) {
        return SketchServer::Endpoint{
            path, [&service, method](const ServiceRequest& request) { return (service.*method)(request); },
            hashesPasswords};
    };
    const std::vector<SketchServer::Endpoint> endpoints{
        endpoint("/login/login", sketches, &SketchService::login, true),
        endpoint("/data/add_sketch", sketches, &SketchService::addSketch),
        endpoint("/data/add_line", sketches, &SketchService::addLine),
        endpoint("/data/get_lines", sketches, &SketchService::getLines),
        endpoint("/data/list_sketches", sharing, &SharingService::listSketches),
        endpoint("/data/get_sketch", sharing, &SharingService::getSketch),
        endpoint("/data/add_comment", sharing, &SharingService::addComment),
        endpoint("/data/upvote", sharing, &SharingService::upvote),
        endpoint("/data/list_users", sharing, &SharingService::listUsers),
        endpoint("/data/invite", sharing, &SharingService::invite),
        endpoint("/data/list_invites", sharing, &SharingService::listInvites),
        endpoint("/data/start_turn", sharing, &SharingService::startTurn),
    };
    SketchServer::Settings settings;
    settings.requestTimeout = std::chrono::seconds(options.requestTimeoutSeconds);
    settings.connections = connectionsThatFit();
    settings.connectionsPerAddress = options.connectionsPerAddress;
    SketchServer server(endpoints, settings);
    const int port = server.bind(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "tenlines-server: cannot listen on %s port %d (in use, or not an address here)\n",
                     options.host.c_str(), options.port);
        return 1;
    }
    signals.onSignal([&server] { server.stop(); });
    // An IPv6 address needs brackets in a URL to set its colons apart from the port's: ::1 is
    // shown as [::1].
    const std::string shownHost = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
    server.run([&] {
        std::printf("listening on http://%s:%d\n", shownHost.c_str(), port);
        // Standard output to a pipe is buffered in blocks, so without the flush a process waiting
        // for this line might not see it.
        std::fflush(stdout);
    });
    return 0;
}

}  // namespace sketchserver
