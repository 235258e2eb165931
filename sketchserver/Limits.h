#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// The bounds the server holds every request, account and sketch to.
namespace sketchserver::limits {

// A request body, in bytes; a bigger one is answered 413.
inline constexpr std::size_t kBodyBytes = 1 << 20;
// A request's start line and header fields, in bytes; more is answered 431.
inline constexpr std::uint32_t kHeaderBytes = 16 * 1024;
inline constexpr std::size_t kUserNameBytes = 64;
inline constexpr std::size_t kPasswordBytes = 1024;
inline constexpr std::size_t kTitleBytes = 200;
inline constexpr std::size_t kColorBytes = 64;

// What one sketch may hold; a line past either is refused (409).
inline constexpr std::int64_t kLinesPerSketch = 10'000;
inline constexpr std::int64_t kPointsPerSketch = 1'000'000;
// What one line may hold (400 past it).
inline constexpr std::size_t kPointsPerLine = 50'000;

// get_lines answers pages: `limit` lines at most (kPageLines when not
// given), and no more lines once the page's points text would pass
// kPageBytes (a page always holds at least one line, when one is left).
inline constexpr std::int64_t kPageLines = 100;
inline constexpr std::int64_t kMaxPageLines = 1'000;
inline constexpr std::size_t kPageBytes = 1 << 20;

// A comment's text, in bytes, and the comments one sketch may hold (409
// past it).
inline constexpr std::size_t kCommentBytes = 1000;
inline constexpr std::int64_t kCommentsPerSketch = 1'000;
// Pages of list_sketches (sketches), list_users and list_invites.
inline constexpr std::int64_t kFeedPage = 50;
inline constexpr std::int64_t kMaxFeedPage = 200;
inline constexpr std::int64_t kListPage = 100;
inline constexpr std::int64_t kMaxListPage = 1'000;

// How long a login session lasts, and how many one user keeps at once (a
// login past it ends the user's oldest).
inline constexpr std::chrono::seconds kSessionLifetime{7 * 24 * 3600};
inline constexpr std::int64_t kSessionsPerUser = 20;

}  // namespace sketchserver::limits
