#pragma once

#include <cstdint>

namespace sketchserver {

// Seconds since the epoch, by the system clock: when sessions end.
std::int64_t unixSeconds();

}  // namespace sketchserver
