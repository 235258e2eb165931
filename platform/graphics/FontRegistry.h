#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ui {

// The application's fonts. A bundle's fonts/fonts.list names each font file
// and the name the application uses for it ("AmaticSC-Bold = AmaticSC-Bold.ttf");
// the files are added to fontconfig as application fonts and text is laid out
// with the family, weight and style read from each file. Names that are not
// registered fall back to the system font.
class FontRegistry {
public:
    static FontRegistry& shared();

    // Registers every font the list in `fontsDirectory` names. Returns one
    // message per font that could not be registered.
    std::vector<std::string> registerFontsIn(const std::filesystem::path& fontsDirectory);

    bool contains(const std::string& name) const;
    // Pango font description text ("Amatic SC Bold 30px") for a name and a
    // size in the drawing's user units (points).
    std::string descriptionFor(const std::string& name, double size) const;

private:
    FontRegistry() = default;
    struct Face {
        std::string family;
        int weight = 400;
        bool italic = false;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Face> faces_;
};

}  // namespace ui
