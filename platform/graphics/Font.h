#pragma once

#include <optional>
#include <string>

namespace ui {

// A font by registered name and size in points. Names are those of the fonts
// the application registered from its bundle (see FontRegistry).
class Font {
public:
    // Absent when no font of that name is registered.
    static std::optional<Font> fontWithName(const std::string& name, double pointSize);
    static Font systemFontOfSize(double pointSize);
    static Font boldSystemFontOfSize(double pointSize);

    const std::string& fontName() const { return name_; }
    double pointSize() const { return size_; }

    friend bool operator==(const Font&, const Font&) = default;

    static constexpr const char* kSystemFontName = "System";
    static constexpr const char* kBoldSystemFontName = "System-Bold";

private:
    Font(std::string name, double size) : name_(std::move(name)), size_(size) {}
    std::string name_;
    double size_ = 0;
};

}  // namespace ui
