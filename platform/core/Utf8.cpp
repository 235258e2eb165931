/*
 * Repairs byte strings into well-formed UTF-8 and writes control characters out as visible text.
 * The repair reads one sequence at a time: the lead byte fixes the length and the range of the
 * second byte, and the sequence is copied whole or replaced. The escaping step looks only for
 * controls in their UTF-8 form, so it depends on the repair having run first when the input may be
 * malformed.
 */
#include "platform/core/Utf8.h"

namespace ui {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

}  // namespace

std::string toValidUtf8(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            result.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte;
        // the narrowed ranges exclude overlongs (E0, F0), surrogates (ED) and
        // code points past U+10FFFF (F4). Later bytes are always 80..BF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (inRange(lead, 0xC2, 0xDF)) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3;
            low = 0xA0;
        } else if (inRange(lead, 0xE1, 0xEC) || inRange(lead, 0xEE, 0xEF)) {
            length = 3;
        } else if (lead == 0xED) {
            length = 3;
            high = 0x9F;
        } else if (lead == 0xF0) {
            length = 4;
            low = 0x90;
        } else if (inRange(lead, 0xF1, 0xF3)) {
            length = 4;
        } else if (lead == 0xF4) {
            length = 4;
            high = 0x8F;
        }
        if (length == 0) {
            // 80..C1 and F5..FF never start a sequence.
            result += kReplacement;
            ++i;
            continue;
        }
        std::size_t valid = 1;
        while (valid < length && i + valid < bytes.size()) {
            const auto byte = static_cast<unsigned char>(bytes[i + valid]);
            const bool ok = valid == 1 ? inRange(byte, low, high) : inRange(byte, 0x80, 0xBF);
            if (!ok) break;
            ++valid;
        }
        if (valid == length) {
            result.append(bytes.substr(i, length));
        } else {
            result += kReplacement;
        }
        // Only the bytes that fitted are skipped, so the byte that broke the sequence is read
        // again as a possible lead. E2 82 41 gives one U+FFFD and then "A"; ED A0 80 gives three,
        // as A0 does not fit after ED and neither A0 nor 80 can lead. valid is at least 1, so the
        // loop moves on.
        i += valid;
    }
    return result;
}

std::string withControlsEscaped(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const bool c0 = (byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F;
        // U+0080..U+009F is C2 80..C2 9F in UTF-8.
        const bool c1 = byte == 0xC2 && i + 1 < utf8.size() &&
                        inRange(static_cast<unsigned char>(utf8[i + 1]), 0x80, 0x9F);
        if (c0) {
            result += "\\x";
            result.push_back(kHex[byte >> 4]);
            result.push_back(kHex[byte & 0x0F]);
        } else if (c1) {
            const auto code = static_cast<unsigned char>(utf8[++i]);
            result += "\\u00";
            result.push_back(kHex[code >> 4]);
            result.push_back(kHex[code & 0x0F]);
        } else {
            result.push_back(static_cast<char>(byte));
        }
    }
    return result;
}

// The order matters: a lone 9B byte is not preceded by C2, so withControlsEscaped would copy it
// unchanged. toValidUtf8 has already turned it into U+FFFD.
std::string escapedForTerminal(std::string_view bytes) { return withControlsEscaped(toValidUtf8(bytes)); }

}  // namespace ui
