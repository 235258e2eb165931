/*
 * Resolves resource names to regular files under the root folder and reads them whole, with both
 * lookups sharing the same checks on the name.
 */
#include "platform/core/Bundle.h"

#include <fstream>
#include <sstream>

namespace ui {

Bundle& Bundle::mainBundle() {
    // Never destroyed: a picture load on the worker may still read it while
    // the process exits.
    static Bundle* const bundle = new Bundle;
    return *bundle;
}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& type) const {
    std::string fileName = type.empty() ? name : name + "." + type;
    std::filesystem::path relative(fileName);
    if (fileName.empty() || relative.is_absolute()) return std::nullopt;
    // Compares whole path components: "a/../b" is refused although it would stay inside, while
    // "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    auto path = root_ / relative;
    // With an error code the check reports failure as false instead of throwing, so an unreadable
    // path counts as absent.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::optional<std::string> Bundle::contentsOfResource(const std::string& name, const std::string& type) const {
    auto path = pathForResource(name, type);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, not an absent value.
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace ui
