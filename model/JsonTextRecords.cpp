#include "model/JsonTextRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <simdjson.h>

#include "model/Artist.h"
#include "model/Comment.h"
#include "model/Invite.h"
#include "model/JsonArrayPieces.h"
#include "model/Sketch.h"
#include "platform/core/Json.h"

// The rules are those of parseJson and the record readers over its tree
// (JsonRecordReader); the tests compare the two ways on every case.
namespace {

using simdjson::SUCCESS;
using simdjson::dom::element;
using simdjson::dom::element_type;

// Where a record stands, as its message names it ("Comment 0 of Sketch 2");
// made into text only for a message.
struct Place {
    const char* recordType;
    std::size_t position;
    const Place* within = nullptr;

    std::string text() const {
        std::string place = std::string(recordType) + " " + std::to_string(position);
        if (within) place += " of " + within->text();
        return place;
    }
};

// The values of the members a record reads, by their place in `names`: a
// repeated key takes its last value, as in parseJson's tree. All absent when
// the value is not an object.
template <std::size_t N>
std::array<std::optional<element>, N> recordMembers(element value, const std::array<std::string_view, N>& names) {
    std::array<std::optional<element>, N> values;
    simdjson::dom::object object;
    if (value.get(object) != SUCCESS) return values;
    for (const auto field : object) {
        for (std::size_t i = 0; i < N; ++i) {
            if (field.key == names[i]) {
                values[i] = field.value;
                break;
            }
        }
    }
    return values;
}

// As JsonRecordReader, over members found by recordMembers. Its message
// goes into `messages`, written out once the whole read stands.
class TextRecordReader {
public:
    TextRecordReader(Place place, std::string& messages) : place_(place), messages_(messages) {}

    std::string requiredText(const std::optional<element>& member, std::string_view name) {
        return std::string(requiredTextView(member, name));
    }

    // As requiredText, the text where the parse holds it.
    std::string_view requiredTextView(const std::optional<element>& member, std::string_view name) {
        std::string_view text;
        if (!member || member->get(text) != SUCCESS) {
            fail("\"" + std::string(name) + "\" is missing or not a string");
            return {};
        }
        return text;
    }

    std::int64_t requiredInteger(const std::optional<element>& member, std::string_view name) {
        const auto number = member ? integerOf(*member) : std::nullopt;
        if (!number) {
            fail("\"" + std::string(name) + "\" is missing or not a number");
            return 0;
        }
        return *number;
    }

    void fail(std::string_view problem) {
        if (!succeeded_) return;
        succeeded_ = false;
        messages_ += "tenlines: skipped " + place_.text() + ": ";
        messages_ += problem;
        messages_ += '\n';
    }

    bool succeeded() const { return succeeded_; }
    const Place& place() const { return place_; }
    std::string& messages() const { return messages_; }

private:
    // As ui::jsonOptionalInteger: the fraction dropped, true and false as 1
    // and 0, absent outside the int64 range and for other types.
    static std::optional<std::int64_t> integerOf(element value) {
        switch (value.type()) {
            case element_type::INT64:
                return value.get_int64().value_unsafe();
            case element_type::UINT64: {
                const std::uint64_t number = value.get_uint64().value_unsafe();
                if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
                return static_cast<std::int64_t>(number);
            }
            case element_type::DOUBLE: {
                const double truncated = std::trunc(value.get_double().value_unsafe());
                constexpr double kLimit = 9223372036854775808.0;
                if (!(truncated >= -kLimit && truncated < kLimit)) return std::nullopt;
                return static_cast<std::int64_t>(truncated);
            }
            case element_type::BOOL:
                return value.get_bool().value_unsafe() ? 1 : 0;
            default:
                return std::nullopt;
        }
    }

    Place place_;
    std::string& messages_;
    bool succeeded_ = true;
};

using Members = std::vector<std::pair<std::string_view, element>>;

// Gives a repeated key's first member its last value and drops the later
// ones, as parseJson's tree holds them. Sorting the positions by key keeps
// this O(n log n) whatever the keys.
void mergeRepeatedKeys(Members& members) {
    if (members.size() < 2) return;
    std::vector<std::size_t> order(members.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return members[a].first < members[b].first; });
    std::vector<bool> dropped(members.size(), false);
    bool repeated = false;
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first;
        while (last + 1 < order.size() && members[order[last + 1]].first == members[order[first]].first) ++last;
        if (last > first) {
            repeated = true;
            members[order[first]].second = members[order[last]].second;
            for (std::size_t later = first + 1; later <= last; ++later) dropped[order[later]] = true;
        }
        first = last + 1;
    }
    if (!repeated) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!dropped[i]) members[kept++] = members[i];
    }
    members.resize(kept);
}

// As ui::jsonElements: calls visit(position, element) for an array's
// elements in order or an object's member values in member order, until it
// returns false; nothing for any other value.
template <class Visit>
void forEachElement(element value, Visit visit) {
    simdjson::dom::array array;
    if (value.get(array) == SUCCESS) {
        std::size_t position = 0;
        for (const element each : array) {
            if (!visit(position++, each)) return;
        }
        return;
    }
    simdjson::dom::object object;
    if (value.get(object) != SUCCESS) return;
    Members members;
    members.reserve(object.size());
    for (const auto field : object) members.emplace_back(field.key, field.value);
    mergeRepeatedKeys(members);
    for (std::size_t position = 0; position < members.size(); ++position) {
        if (!visit(position, members[position].second)) return;
    }
}

// How many elements forEachElement visits, or fewer (simdjson counts an
// array's elements up to 2^24 - 1): room to reserve.
std::size_t elementCountHint(element value) {
    simdjson::dom::array array;
    if (value.get(array) == SUCCESS) return array.size();
    simdjson::dom::object object;
    if (value.get(object) == SUCCESS) return object.size();
    return 0;
}

// Where a list's records stand: their type, the record holding the list,
// the first one's position, and where their messages go.
struct ListPlace {
    const char* recordType;
    const Place* within;
    std::string& messages;
    std::size_t firstPosition = 0;
};

// As readRecordList: appends to `records` those of `value`'s elements whose
// reader succeeded, each read with read(element, reader); returns how many
// elements there were.
template <class Record, class Read>
std::size_t readList(element value, const ListPlace& list, Read read, std::vector<std::shared_ptr<Record>>& records) {
    // Room for these, growing by half again at least, as appending piece by
    // piece would otherwise move every record so far for each piece.
    const std::size_t needed = records.size() + elementCountHint(value);
    if (needed > records.capacity()) records.reserve(std::max(needed, records.capacity() + records.capacity() / 2));
    std::size_t count = 0;
    forEachElement(value, [&](std::size_t position, element each) {
        count = position + 1;
        TextRecordReader reader(Place{list.recordType, list.firstPosition + position, list.within}, list.messages);
        auto record = read(each, reader);
        if (reader.succeeded()) records.push_back(std::move(record));
        return true;
    });
    return count;
}

constexpr std::array<std::string_view, 2> kCommentNames{"username", "text"};

std::shared_ptr<Comment> readComment(element value, TextRecordReader& reader) {
    const auto members = recordMembers(value, kCommentNames);
    auto comment = std::make_shared<Comment>();
    comment->username = reader.requiredText(members[0], "username");
    comment->text = reader.requiredText(members[1], "text");
    return comment;
}

// A sketch's comments as readList<Comment> reads them, kept packed.
CommentList readPackedComments(element value, const TextRecordReader& sketchReader) {
    std::vector<CommentList::Texts> comments;
    comments.reserve(elementCountHint(value));
    forEachElement(value, [&](std::size_t position, element each) {
        TextRecordReader reader(Place{"Comment", position, &sketchReader.place()}, sketchReader.messages());
        const auto members = recordMembers(each, kCommentNames);
        const auto username = reader.requiredTextView(members[0], "username");
        const auto text = reader.requiredTextView(members[1], "text");
        if (reader.succeeded()) comments.push_back({username, text});
        return true;
    });
    return CommentList::packed(comments);
}

std::shared_ptr<Sketch> readSketch(element value, TextRecordReader& reader) {
    static constexpr std::array<std::string_view, 6> kNames{"title", "url", "lines", "upvotes", "comments", "artists"};
    const auto members = recordMembers(value, kNames);
    auto sketch = std::make_shared<Sketch>();
    sketch->title = reader.requiredText(members[0], "title");
    sketch->url = reader.requiredText(members[1], "url");
    sketch->lines = reader.requiredInteger(members[2], "lines");
    sketch->upvotes = reader.requiredInteger(members[3], "upvotes");
    if (members[4]) sketch->comments = readPackedComments(*members[4], reader);
    if (members[5]) {
        sketch->artists.reserve(elementCountHint(*members[5]));
        forEachElement(*members[5], [&](std::size_t position, element each) {
            std::string_view name;
            if (each.get(name) != SUCCESS) {
                reader.fail("\"artists\" entry " + std::to_string(position) + " is not a string");
                return false;
            }
            sketch->artists.emplace_back(name);
            return true;
        });
    }
    return sketch;
}

// An Artist or an Invite: a person's three names and the address of a
// picture, read from the member `pictureMember` into `picture`.
template <class Record>
std::shared_ptr<Record> readPerson(element value, TextRecordReader& reader, std::string Record::*picture,
                                   std::string_view pictureMember) {
    const std::array<std::string_view, 4> names{"username", "firstname", "lastname", pictureMember};
    const auto members = recordMembers(value, names);
    auto person = std::make_shared<Record>();
    person->username = reader.requiredText(members[0], "username");
    person->firstname = reader.requiredText(members[1], "firstname");
    person->lastname = reader.requiredText(members[2], "lastname");
    (*person).*picture = reader.requiredText(members[3], pictureMember);
    return person;
}

std::shared_ptr<Artist> readArtist(element value, TextRecordReader& reader) {
    return readPerson(value, reader, &Artist::iconUrl, "icon");
}

std::shared_ptr<Invite> readInvite(element value, TextRecordReader& reader) {
    return readPerson(value, reader, &Invite::previewUrl, "preview");
}

static_assert(kRecordTextPadding >= simdjson::SIMDJSON_PADDING);

// A text longer than this is read in pieces of about this size where it can
// be: the parser's buffers then serve every piece, rather than being made
// afresh (page by page, by the kernel) at several times the whole text's size.
constexpr std::size_t kPieceBytes = 256 * 1024;

// The records of a top-level array read piece by piece: each piece, a run
// of whole elements between two separators, is parsed as an array of its
// own ("[" piece "]") by the one parser. When every piece is an array of one
// element or more, the text is exactly those elements in that order (a
// comma between arrays' contents joins them into one list), so the records
// and their messages are those of the whole text. Absent when a piece is
// not such an array (the layout misled, or the text is not JSON): the text
// is then read whole.
template <class Record, class Read>
std::optional<std::vector<std::shared_ptr<Record>>> readInPieces(std::string_view text, const JsonArrayPieces& pieces,
                                                                 const char* recordType, Read read,
                                                                 std::string& messages) {
    simdjson::dom::parser parser;
    if (parser.allocate(2 * kPieceBytes, ui::kMaxJsonDepth) != SUCCESS) return {};
    std::string piece;
    std::vector<std::shared_ptr<Record>> records;
    std::size_t position = 0;
    for (std::size_t begin = pieces.contentBegins(); begin < pieces.contentEnds();) {
        const std::size_t end = pieces.pieceEnd(begin);
        piece.clear();
        piece.reserve(end - begin + 2 + kRecordTextPadding);
        piece += '[';
        piece.append(text, begin, end - begin);
        piece += ']';
        element root;
        if (parser.parse(piece.data(), piece.size(), false).get(root) != SUCCESS) return {};
        const std::size_t elements = readList<Record>(root, {recordType, nullptr, messages, position}, read, records);
        if (elements == 0) return {};
        position += elements;
        begin = end + 1;
    }
    return records;
}

// Reads the records from the text, in pieces where its layout allows, else
// whole, each with read(element, reader); a text the parser refuses is read
// through parseJson's tree. The messages are written once the read stands,
// so that a read begun in pieces and then done whole says each thing once.
template <class Record, class Read>
std::vector<std::shared_ptr<Record>> readText(std::string_view text, std::size_t readablePastEnd,
                                              const char* recordType, Read read) {
    // As parseJson: a NUL byte anywhere makes the text not JSON.
    if (text.find('\0') != std::string_view::npos) return {};
    std::string messages;
    const auto pieces = JsonArrayPieces::of(text, kPieceBytes);
    auto records = pieces ? readInPieces<Record>(text, *pieces, recordType, read, messages) : std::nullopt;
    if (!records) {
        messages.clear();
        simdjson::dom::parser parser;
        element root;
        if (parser.allocate(text.size(), ui::kMaxJsonDepth) != SUCCESS ||
            parser.parse(text.data(), text.size(), readablePastEnd < kRecordTextPadding).get(root) != SUCCESS) {
            // Refused: too deep or not JSON, which parseJson finds too, or JSON
            // simdjson does not take (an integer beyond 64 bits, a byte-order mark).
            return Record::listFromJson(ui::parseJson(text));
        }
        records.emplace();
        readList<Record>(root, {recordType, nullptr, messages}, read, *records);
    }
    std::cerr << messages;
    return std::move(*records);
}

}  // namespace

template <>
std::vector<std::shared_ptr<Sketch>> readRecordListText<Sketch>(std::string_view text, std::size_t readablePastEnd) {
    return readText<Sketch>(text, readablePastEnd, "Sketch", readSketch);
}

template <>
std::vector<std::shared_ptr<Artist>> readRecordListText<Artist>(std::string_view text, std::size_t readablePastEnd) {
    return readText<Artist>(text, readablePastEnd, "Artist", readArtist);
}

template <>
std::vector<std::shared_ptr<Comment>> readRecordListText<Comment>(std::string_view text, std::size_t readablePastEnd) {
    return readText<Comment>(text, readablePastEnd, "Comment", readComment);
}

template <>
std::vector<std::shared_ptr<Invite>> readRecordListText<Invite>(std::string_view text, std::size_t readablePastEnd) {
    return readText<Invite>(text, readablePastEnd, "Invite", readInvite);
}
