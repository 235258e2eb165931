#pragma once

#include <ctime>
#include <string>
#include <string_view>

// The names of saved pictures.

// A sketch's title made fit to begin a file name: valid UTF-8 (invalid bytes
// become U+FFFD), slashes as '-', control characters (C0, DEL, C1) as
// blanks, runs of blanks as one, no blanks at either end and no leading
// dots, at most kMostNameBytes bytes, cut between characters. Empty when
// nothing is left.
std::string safeFileName(std::string_view title);
inline constexpr std::size_t kMostNameBytes = 100;

// The moment in a file name: "2027-01-03 10-41-07" (no colons, which some
// file systems and tools refuse).
std::string fileNameTime(const std::tm& moment);
