#pragma once

#include <filesystem>
#include <string>

namespace test {

// A fresh folder, removed with its contents.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file (creating parent folders), private to its owner unless
    // other permissions are given.
    std::filesystem::path write(const std::string& name, const std::string& contents,
                                std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                                     std::filesystem::perms::owner_write) const;

private:
    std::filesystem::path path_;
};

}  // namespace test
