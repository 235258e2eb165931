#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// What each room of a source tree may include, read from the DEPS file in
// each room's folder, and the includes that break it.
//
// A room is a folder holding a DEPS file; its files are the .h and .cpp files
// in that folder (a subfolder with a DEPS file of its own is another room).
// A DEPS file's lines are `include ROOM` (any file of that room) or
// `include ROOM/FILE.h` (that file only), paths from the tree's root, with
// `#` starting a comment. A room's file may include its own room, what its
// DEPS file names, and any file that lies in no room; includes in angle
// brackets, and those naming no file of the tree, are not the rules' concern.
class IncludeRules {
public:
    // The rules of the tree at `root`. A DEPS line that is not one of the two
    // forms, or names a room or file that does not exist, is a problem.
    static IncludeRules read(const std::filesystem::path& root);

    // One line each: a DEPS file's problem, or a quoted include the including
    // file's room may not make ("platform/views/View.cpp:8: includes
    // platform/hosts/Application.h, which platform/views/DEPS does not allow").
    // Sorted by file and line; empty when the tree keeps its rules.
    std::vector<std::string> violations() const;

private:
    struct Allowance {
        std::set<std::string> rooms;
        std::set<std::string> files;
    };

    // The room `file` (a path from the root) belongs to; empty for none.
    std::string roomOf(const std::string& file) const;

    std::filesystem::path root_;
    std::map<std::string, Allowance> rooms_;
    std::vector<std::string> problems_;
};
