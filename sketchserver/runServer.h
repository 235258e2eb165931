#pragma once

#include "sketchserver/ServerOptions.h"
#include "sketchserver/StopSignals.h"
#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// Serves the store on options.host and options.port until one of the
// signals comes. Prints "listening on http://HOST:PORT" (the port bound) on
// standard output once it accepts. Answers the exit status: 0 when stopped,
// 1 when the address cannot be had.
int runServer(SketchStore& store, const ServerOptions& options, StopSignals& signals);

}  // namespace sketchserver
