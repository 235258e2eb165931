#pragma once

#include <filesystem>

namespace sketchserver {

// Where the database lives, and its file's permissions.
class DatabaseFile {
public:
    // $XDG_DATA_HOME/tenlines/sketches.db, else ~/.local/share/tenlines/sketches.db.
    // Throws std::runtime_error when neither variable gives an absolute folder.
    static std::filesystem::path defaultPath();

    // Makes sure `file` exists before SQLite opens it: a missing file is
    // created empty with mode 0600 (and its folder too, mode 0700, when
    // `makeFolder`).
    // An existing file keeps its mode; a warning line goes to standard error
    // when others may read it. Throws std::runtime_error with the reason.
    static void prepare(const std::filesystem::path& file, bool makeFolder);
};

}  // namespace sketchserver
