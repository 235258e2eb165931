/*
 * Reads the system clock and cuts it to whole seconds since the epoch.
 */
#include "sketchserver/unixSeconds.h"

#include <chrono>

namespace sketchserver {

std::int64_t unixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace sketchserver
