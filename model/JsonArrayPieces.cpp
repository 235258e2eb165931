/*
 * Plans cuts in a long JSON array from its outer brackets and the first element's indentation
 * alone, then finds each cut by searching for the separator built from them.
 */
#include "model/JsonArrayPieces.h"

namespace {

constexpr std::string_view kJsonSpace = " \t\n\r";

bool isJsonSpace(char c) { return kJsonSpace.find(c) != std::string_view::npos; }

}  // namespace

std::optional<JsonArrayPieces> JsonArrayPieces::of(std::string_view text, std::size_t pieceBytes) {
    if (text.size() <= pieceBytes) return std::nullopt;
    const std::size_t open = text.find_first_not_of(kJsonSpace);
    const std::size_t close = text.find_last_not_of(kJsonSpace);
    if (open == std::string_view::npos || text[open] != '[' || text[close] != ']' || close <= open) return std::nullopt;
    const std::size_t first = text.find_first_not_of(kJsonSpace, open + 1);
    const std::size_t lineBreak = text.rfind('\n', first);
    if (first >= close || lineBreak == std::string_view::npos || lineBreak < open) return std::nullopt;
    // For a text starting "[\n  {", open is 0, lineBreak 1 and first 4, so the separator is a
    // comma, a line break and two spaces.
    std::string separator = ",\n" + std::string(text.substr(lineBreak + 1, first - lineBreak - 1));
    return JsonArrayPieces(text, pieceBytes, open + 1, close, std::move(separator));
}

std::size_t JsonArrayPieces::pieceEnd(std::size_t begin) const {
    for (std::size_t at = begin + pieceBytes_; at < contentEnds_; ++at) {
        at = text_.find(separator_, at);
        // The separator holds no "]", so one found before the array's end
        // ends before it too.
        if (at >= contentEnds_) break;
        // Space after a match means a line indented further, so the comma lies inside an element
        // and the search goes on.
        if (!isJsonSpace(text_[at + separator_.size()])) return at;
    }
    return contentEnds_;
}
