/*
 * Ties a uniquely named temporary folder to an object's lifetime: the constructor makes it,
 * write() fills it and the destructor deletes it.
 */
#include "support/ScratchDirectory.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace test {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tenlines-test-XXXXXX").string();
    // mkdtemp replaces the six X's inside `pattern` itself, so the real path is known only after
    // this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path ScratchDirectory::write(const std::string& name, const std::string& contents,
                                              std::filesystem::perms permissions) const {
    auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
    std::filesystem::permissions(file, permissions);
    return file;
}

}  // namespace test
