/*
 * Makes fonts by name: fontWithName asks the registry first, while the two system fonts are made
 * without that lookup.
 */
#include "platform/graphics/Font.h"

#include "platform/graphics/FontRegistry.h"

namespace ui {

std::optional<Font> Font::fontWithName(const std::string& name, double pointSize) {
    if (!FontRegistry::shared().contains(name)) return std::nullopt;
    return Font(name, pointSize);
}

Font Font::systemFontOfSize(double pointSize) { return Font(kSystemFontName, pointSize); }

Font Font::boldSystemFontOfSize(double pointSize) { return Font(kBoldSystemFontName, pointSize); }

}  // namespace ui
