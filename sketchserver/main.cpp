// tenlines-server: the companion sketch server. See ServerOptions.cpp for the
// command line and docs/sketchserver.md for the design.
#include <sodium.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "sketchserver/ServerOptions.h"
#include "sketchserver/openStore.h"
#include "sketchserver/StopSignals.h"
#include "sketchserver/isLoopbackHost.h"
#include "sketchserver/runAddUser.h"
#include "sketchserver/runServer.h"

using namespace sketchserver;

int main(int argc, char** argv) {
    ServerOptions options;
    if (const int status = ServerOptions::parse(argc, argv, options); status >= 0) return status;
    if (!options.addUser && !options.allowRemote && !isLoopbackHost(options.host)) {
        std::fprintf(stderr,
                     "tenlines-server: refusing --host %s: the server speaks plain HTTP, so passwords and session "
                     "cookies would cross the network in the clear; it listens on 127.0.0.0/8, ::1 or localhost "
                     "only, unless --allow-remote is given\n",
                     options.host.c_str());
        return 2;
    }
    if (sodium_init() < 0) {
        std::fprintf(stderr, "tenlines-server: libsodium cannot start\n");
        return 1;
    }
    // Before any thread starts, so that every thread has them blocked.
    StopSignals signals;

    const std::unique_ptr<SketchStore> store =
        openStore(options.database.string(), options.sharesCommits(), [&signals] { return signals.pending(); });
    // Stopped while waiting for its database: as a stop when serving.
    if (!store) return signals.pending() ? 0 : 1;
    if (options.addUser) return runAddUser(*store, *options.addUser, std::cin);
    return runServer(*store, options, signals);
}
