#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ui {

// The application's resources, a folder (by default the shipped resources/,
// or the one given with --resources).
class Bundle {
public:
    static Bundle& mainBundle();

    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }

    // The path of a resource by name and type ("feed", "json"), or by a file
    // name with its extension when type is empty. Absent when there is no such
    // file. Names that would leave the bundle's folder are refused.
    std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type = "") const;
    // The whole file.
    std::optional<std::string> contentsOfResource(const std::string& name, const std::string& type = "") const;

private:
    Bundle() = default;
    std::filesystem::path root_;
};

}  // namespace ui
