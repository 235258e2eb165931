/*
 * Turns the DEPS files of a tree into a map from room to allowance, then tests the quoted includes
 * of each room's sources against it. Reading and checking are separate passes: `read` keeps the
 * rules and any malformed lines, while `violations` opens the sources only when called, so the
 * tree must still be in place then. Rooms are keyed by their path from the root with forward
 * slashes, and an include is looked up in the same form.
 */
#include "tools/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;

namespace {

const char* const kRulesFile = "DEPS";

// Counting `\r` as blank lets a DEPS file with CRLF line ends parse like any other.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool isSource(const fs::path& path) { return path.extension() == ".h" || path.extension() == ".cpp"; }

// The quoted name of an `#include "..."` line, or empty.
std::string quotedInclude(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return "";
    // Blanks may stand on either side of the `#`, so `  #  include "a/B.h"` yields `a/B.h`.
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return "";
    const auto end = line.find('"', at + 1);
    return end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
}

}  // namespace

IncludeRules IncludeRules::read(const fs::path& root) {
    IncludeRules rules;
    rules.root_ = root;
    std::vector<std::pair<std::string, fs::path>> depsFiles;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // The root itself is not an entry of the walk, so a root named `build` is still read.
        if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && name == kRulesFile)
            depsFiles.push_back({it->path().parent_path().lexically_relative(root).generic_string(), it->path()});
    }
    // Every room is entered before a line is parsed, so a DEPS file may name a room the walk
    // reached later. It also makes an empty DEPS file a room, one with no allowances.
    for (const auto& [room, _] : depsFiles) rules.rooms_[room];
    for (const auto& [room, path] : depsFiles) {
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // Without a `#`, `find` gives `npos` and `substr` keeps the whole line.
            const std::string text = trimmed(line.substr(0, line.find('#')));
            if (text.empty()) continue;
            const std::string where = room + "/" + kRulesFile + ":" + std::to_string(number) + ": ";
            std::istringstream words(text);
            std::string verb, target, extra;
            words >> verb >> target >> extra;
            // A word that isn't there leaves its string empty, so this accepts exactly two words.
            if (verb != "include" || target.empty() || !extra.empty()) {
                rules.problems_.push_back(where + "not \"include ROOM\" or \"include ROOM/FILE.h\": " + text);
            } else if (rules.rooms_.count(target)) {
                rules.rooms_[room].rooms.insert(target);
            } else if (fs::is_regular_file(root / target) && isSource(target)) {
                rules.rooms_[room].files.insert(target);
            } else {
                rules.problems_.push_back(where + target + " is neither a room nor a file of one");
            }
        }
    }
    return rules;
}

// Only the file's immediate folder counts: with `a` a room and `a/b` not, `a/b/X.h` belongs to no
// room, not to `a`.
std::string IncludeRules::roomOf(const std::string& file) const {
    const auto slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash);
    return rooms_.count(folder) ? folder : "";
}

std::vector<std::string> IncludeRules::violations() const {
    struct Found {
        std::string file;
        int line;
        std::string text;
        bool operator<(const Found& other) const {
            return std::tie(file, line, text) < std::tie(other.file, other.line, other.text);
        }
    };
    std::vector<Found> found;
    for (const auto& [room, allowance] : rooms_) {
        for (const auto& entry : fs::directory_iterator(root_ / room)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            const std::string file = entry.path().lexically_relative(root_).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string included = quotedInclude(line);
                // The name is resolved from the root, not from the including file's folder.
                if (included.empty() || !fs::is_regular_file(root_ / included)) continue;
                const std::string target = roomOf(included);
                if (target.empty() || target == room || allowance.rooms.count(target) ||
                    allowance.files.count(included))
                    continue;
                found.push_back({file, number,
                                 file + ":" + std::to_string(number) + ": includes " + included + ", which " + room +
                                     "/" + kRulesFile + " does not allow"});
            }
        }
    }
    // Directory iteration has no specified order, so sorting keeps the output stable.
    std::sort(found.begin(), found.end());
    std::vector<std::string> lines = problems_;
    for (const auto& f : found) lines.push_back(f.text);
    return lines;
}
