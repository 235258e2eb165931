/*
 * Ties the store, service, server and stop signals together for one run: the port is bound first,
 * then the signals are pointed at the server's stop, and only then does the server run.
 */
#include "sketchserver/runServer.h"

#include <cstdio>

#include "sketchserver/SketchServer.h"

namespace sketchserver {

int runServer(SketchStore& store, const ServerOptions& options, StopSignals& signals) {
    SketchService service(store);
    SketchServer server(service);
    const int port = server.bind(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "tenlines-server: cannot listen on %s port %d (in use, or not an address here)\n",
                     options.host.c_str(), options.port);
        return 1;
    }
    signals.onSignal([&server] { server.stop(); });
    // An IPv6 address needs brackets in a URL: ::1 is shown as [::1].
    const std::string shownHost = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
    const bool ran = server.run([&] {
        std::printf("listening on http://%s:%d\n", shownHost.c_str(), port);
        // Through a pipe standard output is fully buffered, so without the flush a waiting reader
        // would not see the line yet.
        std::fflush(stdout);
    });
    return ran ? 0 : 1;
}

}  // namespace sketchserver
