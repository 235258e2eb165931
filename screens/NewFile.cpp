/*
 * Saves bytes under a name that was free, trying numbered names in turn. writeNewFile makes the
 * folder, lets the exclusive open decide whether a name is taken, and hands the descriptor to
 * writeAll. Any failure other than a taken name ends the search at once with a one-line reason.
 */
#include "screens/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {
std::string reason(int error) { return std::generic_category().message(error); }

// Writes every byte to `fd`; the errno of the failure, else 0.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered, so what it took is dropped from the front and
        // the rest is offered again.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // Interrupted by a signal before anything was written: the same bytes are tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}
}  // namespace

std::string newFileName(const std::string& stem, const std::string& extension, int attempt) {
    // With stem "Cat" and extension ".png", attempt 1 gives "Cat.png" and attempt 2 gives "Cat
    // 2.png".
    return attempt <= 1 ? stem + extension : stem + " " + std::to_string(attempt) + extension;
}

NewFileOutcome writeNewFile(const std::filesystem::path& folder, const std::string& stem, const std::string& extension,
                            std::string_view bytes) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return {std::nullopt, "cannot make the folder " + folder.string() + ": " + made.message()};
    for (int attempt = 1; attempt <= kMostNewFileTries; ++attempt) {
        const std::filesystem::path path = folder / newFileName(stem, extension, attempt);
        // The process's umask narrows mode 0666.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {std::nullopt, "cannot create " + path.string() + ": " + reason(errno)};
        }
        int error = writeAll(fd, bytes);
        // close can report a write error that came late, so it counts too, unless an earlier error
        // is already held.
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0) return {path, ""};
        ::unlink(path.c_str());
        return {std::nullopt, "cannot write " + path.string() + ": " + reason(error)};
    }
    return {std::nullopt, "every name up to \"" + newFileName(stem, extension, kMostNewFileTries) + "\" in " +
                              folder.string() + " is taken"};
}
