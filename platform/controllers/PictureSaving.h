#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ui {

// A screen that can keep the picture it shows as a file. The headless
// runner's save-picture reaches the top screen through this.
class PictureSaving {
public:
    virtual ~PictureSaving() = default;

    // Whether a save would be carried out now.
    virtual bool canSavePicture() const = 0;
    // Saves the picture as a new file in `folder`, made when missing, and
    // tells the user where, or why not, as the screen's own save does.
    // Returns the file written; nothing, with `error` set to one line, when
    // none was.
    virtual std::optional<std::filesystem::path> savePictureIn(const std::filesystem::path& folder,
                                                               std::string& error) = 0;
};

}  // namespace ui
