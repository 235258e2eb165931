#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where writeNewFile wrote, or why it could not.
struct NewFileOutcome {
    // The file written; nothing when it was not.
    std::optional<std::filesystem::path> path;
    // One line saying what failed, when nothing was written.
    std::string error;
};

// Writes `bytes` into a file of `folder` (made, with its parents, when
// missing) that did not exist before: STEM EXTENSION, else STEM 2 EXTENSION,
// STEM 3 EXTENSION and so on, up to kMostNewFileTries names. Each name is
// created exclusively (O_EXCL), so a file made meanwhile by anyone else is
// never overwritten: the next name is tried. A file whose bytes could not
// all be written is removed again.
NewFileOutcome writeNewFile(const std::filesystem::path& folder, const std::string& stem, const std::string& extension,
                            std::string_view bytes);
inline constexpr int kMostNewFileTries = 1000;

// STEM EXTENSION for the first try, STEM N EXTENSION for the Nth after it.
std::string newFileName(const std::string& stem, const std::string& extension, int attempt);
