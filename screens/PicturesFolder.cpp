/*
 * Finds the folder for saved pictures from the desktop's settings, falling back to a fixed place
 * under the home. savedPicturesFolder settles the home first, since both the settings file's
 * default location and $HOME inside it depend on it. It then passes the file's text to
 * picturesFolderFromUserDirs, which has folderOfLine judge each line. Folders are only named here,
 * not created.
 */
#include "screens/PicturesFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
constexpr std::string_view kHome = "$HOME";

// The folder one line names, if the line is a usable assignment of kKey.
std::optional<std::filesystem::path> folderOfLine(std::string_view line, const std::filesystem::path& home) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    line.remove_prefix(start);
    // The key must come first and include its equals sign, so comment lines and assignments with a
    // blank before the sign drop out here.
    if (line.substr(0, kKey.size()) != kKey) return std::nullopt;
    line.remove_prefix(kKey.size());
    if (line.empty() || line.front() != '"') return std::nullopt;
    line.remove_prefix(1);
    // $HOME as written, only as the whole first part of the path: an escaped
    // dollar is a plain one.
    const bool fromHome = line.substr(0, kHome.size()) == kHome && line.size() > kHome.size() &&
                          (line[kHome.size()] == '/' || line[kHome.size()] == '"');
    // Removed before backslashes are resolved. "$HOMEwork/x" does not count as the home, keeps its
    // dollar, and is refused below as a relative path.
    if (fromHome) line.remove_prefix(kHome.size());
    std::string value;
    bool closed = false;
    while (!line.empty()) {
        const char c = line.front();
        line.remove_prefix(1);
        if (c == '"') {
            closed = true;
            break;
        }
        if (c == '\\') {
            if (line.empty()) return std::nullopt;
            // The character after a backslash is taken unseen, so an escaped quote joins the value
            // instead of closing it.
            value += line.front();
            line.remove_prefix(1);
        } else {
            value += c;
        }
    }
    // A line that ends before its closing quote is not used.
    if (!closed) return std::nullopt;
    // After the value only blanks, or a comment.
    const auto rest = line.find_first_not_of(" \t");
    if (rest != std::string_view::npos && line[rest] != '#') return std::nullopt;
    if (fromHome) {
        if (home.empty()) return std::nullopt;
        // Every leading slash goes, so the rest stays inside the home.
        const auto inside = value.find_first_not_of('/');
        // Joining an absolute path would replace the home, hence the stripping: "$HOME//Pictures"
        // leaves "//Pictures", then "Pictures", and gives Pictures in the home. "$HOME/" gives the
        // home itself.
        return inside == std::string::npos ? home : home / value.substr(inside);
    }
    if (value.empty() || value.front() != '/') return std::nullopt;
    return std::filesystem::path(value);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path homeFolder() {
    if (auto home = environment("HOME"); !home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero result can still mean no entry, so found is tested too. pw_dir points into buffer,
    // and is copied into the returned path before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}
}  // namespace

std::optional<std::filesystem::path> picturesFolderFromUserDirs(std::string_view text,
                                                                const std::filesystem::path& home) {
    std::optional<std::filesystem::path> folder;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On a last line without a newline, end is npos and substr takes all that is left.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A later usable line replaces an earlier one, while an unusable line leaves the folder
        // found so far.
        if (auto named = folderOfLine(line, home)) folder = std::move(named);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return folder;
}

std::optional<std::filesystem::path> savedPicturesFolder() {
    const std::filesystem::path home = homeFolder();
    if (home.empty()) return std::nullopt;
    std::filesystem::path config = environment("XDG_CONFIG_HOME");
    // An unset variable gives an empty path, which is not absolute, so it takes the default as a
    // relative one does.
    if (!config.is_absolute()) config = home / ".config";
    std::ifstream in(config / "user-dirs.dirs", std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened leaves the text empty, which names no folder and so leads to
    // the fallback below.
    if (in) text << in.rdbuf();
    const auto pictures = picturesFolderFromUserDirs(text.str(), home);
    return pictures.value_or(home / "Pictures") / "Tenlines";
}
