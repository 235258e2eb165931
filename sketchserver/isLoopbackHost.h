#pragma once

#include <string>

namespace sketchserver {

// Whether `host` names this machine only: "localhost", an IPv4 address in
// 127.0.0.0/8, or ::1.
bool isLoopbackHost(const std::string& host);

}  // namespace sketchserver
