#include "platform/core/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace ui {

std::optional<FileMapping> FileMapping::map(const std::filesystem::path& path, std::size_t readablePastEnd) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t mapped = (size + readablePastEnd + page - 1) / page * page;
    // Anonymous zero pages for the whole range first, then the file over its
    // start: the room past the end is readable whether or not the file's
    // last page has it. An empty file maps nothing of its own.
    void* base = mapped == 0 ? nullptr : ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    bool ok = mapped == 0 || base != MAP_FAILED;
    if (ok && size > 0) ok = ::mmap(base, size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0) != MAP_FAILED;
    ::close(fd);
    if (!ok) {
        if (base != MAP_FAILED && base != nullptr) ::munmap(base, mapped);
        return std::nullopt;
    }
    return FileMapping(static_cast<char*>(base), size, mapped);
}

FileMapping::FileMapping(FileMapping&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
    if (this != &other) {
        if (base_) ::munmap(base_, mapped_);
        base_ = std::exchange(other.base_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

FileMapping::~FileMapping() {
    if (base_) ::munmap(base_, mapped_);
}

}  // namespace ui
