/*
 * Reads a directory's font list, adds each listed file to fontconfig, and turns the application's
 * font names into Pango description strings. Registration fills a map from name to face;
 * descriptionFor looks names up in that map under the same mutex, so both may run from different
 * threads. Fonts have to be registered before text that names them is laid out, because an unknown
 * name quietly gets a fallback face.
 */
#include "platform/graphics/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <fstream>
#include <sstream>

#include "platform/graphics/Font.h"

namespace ui {

namespace {
std::string trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// fontconfig weights to CSS-style weights, which Pango understands.
int cssWeight(int fcWeight) {
    // Bounds are inclusive and the first match wins, so a weight between two constants takes the
    // heavier class: 190 is above DEMIBOLD (180) but not above BOLD (200), and gives 700.
    if (fcWeight <= FC_WEIGHT_EXTRALIGHT) return 200;
    if (fcWeight <= FC_WEIGHT_LIGHT) return 300;
    if (fcWeight <= FC_WEIGHT_BOOK) return 380;
    if (fcWeight <= FC_WEIGHT_REGULAR) return 400;
    if (fcWeight <= FC_WEIGHT_MEDIUM) return 500;
    if (fcWeight <= FC_WEIGHT_DEMIBOLD) return 600;
    if (fcWeight <= FC_WEIGHT_BOLD) return 700;
    if (fcWeight <= FC_WEIGHT_EXTRABOLD) return 800;
    return 900;
}
}  // namespace

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

std::vector<std::string> FontRegistry::registerFontsIn(const std::filesystem::path& fontsDirectory) {
    std::vector<std::string> problems;
    auto listPath = fontsDirectory / "fonts.list";
    std::ifstream list(listPath);
    if (!list) {
        problems.push_back("cannot read font list " + listPath.string());
        return problems;
    }
    std::string line;
    while (std::getline(list, line)) {
        // Trimming first lets an indented '#' count as a comment and drops the '\r' of files with
        // CRLF line ends.
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // The first '=' splits the line, so a file name may contain one but a font name cannot.
        auto equals = line.find('=');
        if (equals == std::string::npos) {
            problems.push_back("bad line in " + listPath.string() + ": " + line);
            continue;
        }
        std::string name = trim(line.substr(0, equals));
        auto file = fontsDirectory / trim(line.substr(equals + 1));
        // Adding the file scans it; its first face, as the file's own
        // query would give it, is the first pattern it adds to the
        // application's fonts, so the file is read once.
        FcConfig* config = FcConfigGetCurrent();
        const FcFontSet* before = FcConfigGetFonts(config, FcSetApplication);
        // The count is copied out now, since the set may be the same object that the add then
        // grows. With 3 fonts known, the new file's first face is at index 3.
        const int known = before ? before->nfont : 0;
        const FcFontSet* added = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))
                                     ? FcConfigGetFonts(config, FcSetApplication)
                                     : nullptr;
        // A call that adds no pattern counts as a failure too, which keeps the index below in
        // range.
        if (!added || added->nfont <= known) {
            problems.push_back("cannot load font file " + file.string());
            continue;
        }
        FcPattern* pattern = added->fonts[known];
        // These values stand when the pattern lacks a property; a missing family is replaced by
        // the listed name.
        FcChar8* family = nullptr;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetString(pattern, FC_FAMILY, 0, &family);
        FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
        Face face{family ? reinterpret_cast<const char*>(family) : name, cssWeight(weight),
                  slant != FC_SLANT_ROMAN};
        std::lock_guard lock(mutex_);
        // A name listed twice keeps the face of its last line.
        faces_[name] = face;
    }
    // Let the font map see the newly added application fonts.
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
    return problems;
}

bool FontRegistry::contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return faces_.count(name) > 0;
}

std::string FontRegistry::descriptionFor(const std::string& name, double size) const {
    Face face{"sans", 400, false};
    {
        std::lock_guard lock(mutex_);
        auto found = faces_.find(name);
        if (found == faces_.end()) found = faces_.find(Font::kSystemFontName);
        // The face is copied so that the lock is released before any Pango work.
        if (found != faces_.end()) face = found->second;
    }
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.family.c_str());
    pango_font_description_set_weight(description, static_cast<PangoWeight>(face.weight));
    pango_font_description_set_style(description, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is independent of Pango's font resolution: 30 becomes 30 * 1024 Pango units
    // and prints as "30px".
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    char* text = pango_font_description_to_string(description);
    std::string result(text);
    g_free(text);
    pango_font_description_free(description);
    return result;
}

}  // namespace ui
