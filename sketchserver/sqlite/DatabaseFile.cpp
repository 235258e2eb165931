/*
 * Chooses the default database path and makes sure the file exists with private permissions before
 * it is opened. prepare first tries to create the file, and only when it is already there looks at
 * its type and mode.
 */
#include "sketchserver/sqlite/DatabaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace sketchserver {

namespace {

// Answers an empty path when the variable is unset or its value is empty or relative, so
// defaultPath can test all these cases with empty().
std::filesystem::path absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value) return {};
    std::filesystem::path folder(value);
    return folder.is_absolute() ? folder : std::filesystem::path();
}

// Makes the folder and any missing folder above it, each for its owner only
// (0700) whatever the umask.
void makePrivateFolders(const std::filesystem::path& folder) {
    // Ends the recursion at the first folder that exists, or at the empty parent of a relative
    // path such as "data".
    if (folder.empty() || std::filesystem::is_directory(folder)) return;
    // Parents come first, since mkdir makes one level only. EEXIST is let through because another
    // process may make the same folder in between.
    makePrivateFolders(folder.parent_path());
    // The umask can only take from the mode, never add to it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot make folder " + folder.string() + ": " + std::strerror(errno));
}

}  // namespace

std::filesystem::path DatabaseFile::defaultPath() {
    auto data = absoluteFolder("XDG_DATA_HOME");
    if (data.empty()) {
        const auto home = absoluteFolder("HOME");
        if (home.empty()) throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; give --db FILE");
        data = home / ".local" / "share";
    }
    return data / "tenlines" / "sketches.db";
}

void DatabaseFile::prepare(const std::filesystem::path& file, bool makeFolder) {
    if (makeFolder) makePrivateFolders(file.parent_path());
    // O_EXCL makes creation and the check for an existing file one step, so the mode applies to a
    // new file only.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        ::close(descriptor);
        return;
    }
    if (errno != EEXIST) throw std::runtime_error(std::strerror(errno));
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) throw std::runtime_error(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) throw std::runtime_error("not a file");
    // Only read bits count: 0640 brings the warning, 0620 does not.
    if (status.st_mode & (S_IRGRP | S_IROTH))
        std::fprintf(stderr, "tenlines-server: warning: others can read %s (chmod 600 it)\n", file.c_str());
}

}  // namespace sketchserver
