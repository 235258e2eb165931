/*
 * Turns the text of template attributes into typed values, giving nullopt for text it refuses so
 * that the caller can report it. The stricter number readers build on the looser ones: parseNumber
 * takes finite numbers, and the integer, count, coordinate and length readers each narrow the
 * result further. Rectangles, sizes, insets and colors split their text with parseNumbers and then
 * check how many numbers came back.
 */
#include "platform/template/TemplateValue.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/Bundle.h"

namespace ui {

namespace {
// Numbers separated by spaces, each of the form `parse` reads.
std::optional<std::vector<double>> parseNumbers(const std::string& text,
                                                std::optional<double> (*parse)(const std::string&)) {
    // Splits on any run of whitespace, so extra spaces do no harm. Blank text gives an empty list
    // rather than nullopt, which is why callers must check the size; one bad word refuses the
    // whole list.
    std::istringstream in(text);
    std::vector<double> numbers;
    std::string word;
    while (in >> word) {
        auto number = parse(word);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}
}  // namespace

std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so "12px"
    // is caught only by ptr falling short of end. It also reads "nan" and "inf", which isfinite
    // turns away.
    if (error != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseInteger(const std::string& text) {
    auto number = parseNumber(text);
    // From -2^63 to below 2^63, so the conversion is exact and defined.
    constexpr double kTwoToThe63 = 9223372036854775808.0;
    // The range test must come before the cast, which is undefined for a value that does not fit.
    // Whole numbers in other spellings pass: "2.0" gives 2 and "1e3" gives 1000.
    if (!number || !(*number >= -kTwoToThe63 && *number < kTwoToThe63) || *number != std::floor(*number))
        return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

std::optional<std::int64_t> parseCount(const std::string& text) {
    auto integer = parseInteger(text);
    if (!integer || *integer < 0) return std::nullopt;
    return integer;
}

std::optional<std::int64_t> parseCountAtMost(const std::string& text, std::int64_t most) {
    auto count = parseCount(text);
    // The limit is inclusive: with most at 10, "10" passes and "11" is refused.
    if (!count || *count > most) return std::nullopt;
    return count;
}

std::optional<double> parseCoordinate(const std::string& text) {
    auto number = parseNumber(text);
    if (!number || std::abs(*number) > kCoordinateLimit) return std::nullopt;
    return number;
}

std::optional<double> parseLength(const std::string& text) {
    auto coordinate = parseCoordinate(text);
    if (!coordinate || *coordinate < 0) return std::nullopt;
    return coordinate;
}

// The spelling must match exactly, so "True" and "1" are refused. Callers must tell nullopt from a
// parsed false: testing the optional itself only says whether the text was readable.
std::optional<bool> parseBool(const std::string& text) {
    if (text == "true" || text == "YES") return true;
    if (text == "false" || text == "NO") return false;
    return std::nullopt;
}

std::optional<Rect> parseRect(const std::string& text) {
    auto numbers = parseNumbers(text, parseCoordinate);
    if (!numbers || numbers->size() != 4) return std::nullopt;
    return Rect((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
}

std::optional<Size> parseSize(const std::string& text) {
    auto numbers = parseNumbers(text, parseCoordinate);
    if (!numbers || numbers->size() != 2) return std::nullopt;
    return Size{(*numbers)[0], (*numbers)[1]};
}

std::optional<EdgeInsets> parseEdgeInsets(const std::string& text) {
    auto numbers = parseNumbers(text, parseCoordinate);
    if (!numbers || numbers->size() != 4) return std::nullopt;
    return EdgeInsets{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
}

std::optional<Color> parseColor(const std::string& text) {
    auto numbers = parseNumbers(text, parseNumber);
    if (!numbers) return std::nullopt;
    // Components are checked before they are counted. Two numbers mean white and alpha, four mean
    // red, green, blue and alpha, so "1 1" is opaque white and "1 0 0" is refused.
    for (double n : *numbers)
        if (n < 0 || n > 1) return std::nullopt;
    if (numbers->size() == 2) return Color::colorWithWhiteAlpha((*numbers)[0], (*numbers)[1]);
    if (numbers->size() == 4)
        return Color::colorWithRedGreenBlueAlpha((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
    return std::nullopt;
}

std::optional<Font> parseFont(const std::string& text) {
    // Splitting at the last space lets font names hold spaces: "Marker Felt 24" gives the name
    // "Marker Felt" and size 24. A trailing space leaves no size text, and parseNumber refuses
    // that.
    auto space = text.find_last_of(' ');
    if (space == std::string::npos) return std::nullopt;
    auto size = parseNumber(text.substr(space + 1));
    if (!size || *size <= 0 || *size > kFontSizeLimit) return std::nullopt;
    return Font::fontWithName(text.substr(0, space), *size);
}

std::optional<AutoresizingMask> parseAutoresizingMask(const std::string& text) {
    using M = AutoresizingMask;
    static const std::pair<const char*, M> kNames[] = {
        {"flexibleLeftMargin", M::FlexibleLeftMargin}, {"flexibleWidth", M::FlexibleWidth},
        {"flexibleRightMargin", M::FlexibleRightMargin}, {"flexibleTopMargin", M::FlexibleTopMargin},
        {"flexibleHeight", M::FlexibleHeight},         {"flexibleBottomMargin", M::FlexibleBottomMargin},
    };
    std::istringstream in(text);
    // Blank text is valid and gives None, while a single unknown name refuses the whole mask
    // instead of being skipped.
    M mask = M::None;
    for (std::string word; in >> word;) {
        auto named = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return word == n.first; });
        if (named == std::end(kNames)) return std::nullopt;
        mask = mask | named->second;
    }
    return mask;
}

std::optional<std::shared_ptr<const Image>> parseImage(const std::string& name) {
    auto image = Image::imageNamed(name);
    // A null image becomes nullopt, so an optional that holds a value always holds a usable
    // pointer.
    if (!image) return std::nullopt;
    return image;
}

std::string imageProblem(const std::string& name) {
    // Tries the image again to find out why it was refused. The path lookup runs only after that
    // fails, and separates a missing file from one that is there but does not decode.
    if (Image::imageNamed(name)) return "";
    const std::string quoted = "image \"" + name + "\"";
    if (!Bundle::mainBundle().pathForResource(name)) return quoted + " is not in the resources folder";
    return quoted + " cannot be decoded";
}

}  // namespace ui
