/*
 * Builds the text parts of a picture's file name from a title and a moment. safeFileName first
 * repairs the UTF-8, which lets sequenceLength trust each lead byte, then walks whole characters
 * and never cuts one in two.
 */
#include "screens/PictureFileName.h"

#include "platform/core/Utf8.h"

namespace {
// The length of the UTF-8 sequence that `lead` begins (valid text only).
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return 2;
}

bool isControl(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return first < 0x20 || first == 0x7F;
    // U+0080 to U+009F are C2 80 to C2 9F.
    return character.size() == 2 && first == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}
}  // namespace

std::string safeFileName(std::string_view title) {
    const std::string text = ui::toValidUtf8(title);
    std::string name;
    bool blankPending = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        std::string_view character(text.data() + i, length);
        i += length;
        if (character == " " || isControl(character)) {
            // A blank is only remembered, and written when a further character follows, so none
            // ends up at either end: " ..a/b  c " becomes "a-b c".
            blankPending = !name.empty();
            continue;
        }
        if (name.empty() && character == ".") continue;
        const std::string_view kept = character == "/" ? std::string_view("-") : character;
        const std::size_t needed = kept.size() + (blankPending ? 1 : 0);
        // The pending blank counts as well: at 98 bytes, a blank and a two-byte character would
        // make 101, so neither is added.
        if (name.size() + needed > kMostNameBytes) break;
        if (blankPending) name += ' ';
        blankPending = false;
        name += kept;
    }
    return name;
}

std::string fileNameTime(const std::tm& moment) {
    char text[64];
    // The result is the length written, 19 for a four-digit year.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &moment);
    return std::string(text, length);
}
