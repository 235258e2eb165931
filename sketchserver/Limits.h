#pragma once

#include <cstddef>

// The bounds the server holds every request and account to.
namespace sketchserver::limits {

// A request body, in bytes; a bigger one is answered 413.
inline constexpr std::size_t kBodyBytes = 1 << 20;
inline constexpr std::size_t kUserNameBytes = 64;
inline constexpr std::size_t kPasswordBytes = 1024;
inline constexpr std::size_t kTitleBytes = 200;
inline constexpr std::size_t kColorBytes = 64;

}  // namespace sketchserver::limits
