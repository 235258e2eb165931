#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace ui {

// A file mapped whole into memory, read-only, its pages read in at once,
// and followed by at least `readablePastEnd` readable zero bytes (room a
// parser may read over). Nothing is copied, so a large file costs no
// memory of the process's own. The file must not shrink while mapped:
// reading a page that a truncation cut off raises SIGBUS, so this is for the
// application's own resources.
class FileMapping {
public:
    // Absent when the file cannot be opened or mapped.
    static std::optional<FileMapping> map(const std::filesystem::path& path, std::size_t readablePastEnd = 0);

    FileMapping(FileMapping&& other) noexcept;
    FileMapping& operator=(FileMapping&& other) noexcept;
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    ~FileMapping();

    // The file's bytes.
    std::string_view text() const { return {base_, size_}; }

private:
    FileMapping(char* base, std::size_t size, std::size_t mapped) : base_(base), size_(size), mapped_(mapped) {}

    char* base_ = nullptr;
    std::size_t size_ = 0;
    // The whole range mapped, the room past the end included.
    std::size_t mapped_ = 0;
};

}  // namespace ui
