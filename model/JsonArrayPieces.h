#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Where a long top-level JSON array may be cut into runs of whole elements
// without parsing it, when it is laid out as programs write it: one element
// a line or more, each element starting on a line of its own at the first
// element's indentation, its own lines indented further. Between two
// elements stands the separator: a comma, a line break and that
// indentation, before something that is not space. A line break is never
// inside a JSON string, so the separator is always between values; whether
// it is between the array's own elements is for the parse of each run to
// confirm (a run that is not whole elements does not parse as an array).
// Offsets are into the text given to of(), which must outlive this.
class JsonArrayPieces {
public:
    // The plan for a text longer than pieceBytes whose first value is an
    // array opened by a line break before its first element; absent for any
    // other text (it is read whole).
    static std::optional<JsonArrayPieces> of(std::string_view text, std::size_t pieceBytes);

    // The array's contents: after its "[" to before its "]".
    std::size_t contentBegins() const { return contentBegins_; }
    std::size_t contentEnds() const { return contentEnds_; }
    // Where the run that starts at `begin` ends: at the first separator
    // pieceBytes or more on (its comma), else at the content's end. The
    // next run starts after the comma.
    std::size_t pieceEnd(std::size_t begin) const;

private:
    JsonArrayPieces(std::string_view text, std::size_t pieceBytes, std::size_t contentBegins, std::size_t contentEnds,
                    std::string separator)
        : text_(text),
          pieceBytes_(pieceBytes),
          contentBegins_(contentBegins),
          contentEnds_(contentEnds),
          separator_(std::move(separator)) {}

    std::string_view text_;
    std::size_t pieceBytes_;
    std::size_t contentBegins_;
    std::size_t contentEnds_;
    std::string separator_;
};
