#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class Artist;
class Comment;
class Invite;
class Sketch;

// The records of a JSON text, read straight from the text: what
// Record::listFromJson(ui::parseJson(text)) gives, the same records and the
// same lines on standard error, without building a tree of the text. The text
// is checked whole (simdjson's DOM parser; a long list laid out a line an
// element, piece by piece) and the records are read from its parse, strings
// and numbers straight into their fields. A text the fast parser refuses (a
// number beyond 64 bits, a byte-order mark) is read the tree's way instead,
// so what is JSON is what parseJson takes. The parser reads up to
// kRecordTextPadding bytes past the text's end (never as text): a text
// followed by that many readable bytes (`readablePastEnd`) is parsed in
// place, any other is copied first into a buffer with that room.
//   auto sketches = readRecordListText<Sketch>(bytes);
template <class Record>
std::vector<std::shared_ptr<Record>> readRecordListText(std::string_view text, std::size_t readablePastEnd = 0);

inline constexpr std::size_t kRecordTextPadding = 64;

template <>
std::vector<std::shared_ptr<Sketch>> readRecordListText<Sketch>(std::string_view text, std::size_t readablePastEnd);
template <>
std::vector<std::shared_ptr<Artist>> readRecordListText<Artist>(std::string_view text, std::size_t readablePastEnd);
template <>
std::vector<std::shared_ptr<Comment>> readRecordListText<Comment>(std::string_view text, std::size_t readablePastEnd);
template <>
std::vector<std::shared_ptr<Invite>> readRecordListText<Invite>(std::string_view text, std::size_t readablePastEnd);
