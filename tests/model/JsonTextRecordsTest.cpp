#include "model/JsonTextRecords.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/Artist.h"
#include "model/Comment.h"
#include "model/Invite.h"
#include "model/Sketch.h"
#include "platform/core/Json.h"
#include "support/RecordDescription.h"

namespace {

using test::describe;

// The records a reader gives and what it prints on standard error.
struct Reading {
    std::vector<std::string> records;
    std::string errors;
};

template <class Record, class Read>
Reading reading(Read read) {
    ::testing::internal::CaptureStderr();
    Reading result;
    for (const auto& record : read()) result.records.push_back(describe(*record));
    result.errors = ::testing::internal::GetCapturedStderr();
    return result;
}

// Both ways of reading `text` as Record's list: straight from the text, and
// through parseJson's tree.
template <class Record>
void expectSameAsThroughTree(const std::string& text) {
    SCOPED_TRACE(typeid(Record).name());
    const auto fast = reading<Record>([&] { return readRecordListText<Record>(text); });
    const auto tree = reading<Record>([&] { return Record::listFromJson(ui::parseJson(text)); });
    EXPECT_EQ(fast.records, tree.records);
    EXPECT_EQ(fast.errors, tree.errors);
}

std::string nested(int depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// An object of `count` artists keyed "k0", "k1", ..., the keys listed in
// `repeats` given again at the end with other names.
std::string artistObject(int count, const std::vector<int>& repeats) {
    std::string text = "{";
    auto add = [&](int key, const std::string& name) {
        if (text.size() > 1) text += ',';
        text += "\"k" + std::to_string(key) + R"(":{"username":")" + name +
                R"(","firstname":"F","lastname":"L","icon":"i.png","preview":"p.png","text":"t"})";
    };
    for (int i = 0; i < count; ++i) add(i, "u" + std::to_string(i));
    for (int key : repeats) add(key, "again" + std::to_string(key));
    return text + "}";
}

class JsonTextRecordsTest : public ::testing::TestWithParam<std::string> {};

// Every reader gives, for each text, the records and messages the tree's
// reader gives.
TEST_P(JsonTextRecordsTest, ReadsAsTheTreeReaderDoes) {
    const std::string& text = GetParam();
    expectSameAsThroughTree<Sketch>(text);
    expectSameAsThroughTree<Artist>(text);
    expectSameAsThroughTree<Comment>(text);
    expectSameAsThroughTree<Invite>(text);
}

constexpr const char* kPerson = R"("username":"u","firstname":"F","lastname":"L","icon":"i","preview":"p","text":"t")";

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonTextRecordsTest,
    ::testing::Values(
        // Not a record list, or not JSON at all.
        "", "  \n", "null", "12", R"("feed")", "[]", "{}", "[1,]", "[1] x", "[1]\n", "this is not JSON",
        std::string(R"([{"username":"a"}])") + '\0', std::string("[{\"text\":\"a\0b\"}]", 16),
        // Depth: parseJson takes 64 levels, not 65.
        nested(63, "{}"), nested(64, "1"), nested(65, "1"), std::string("[{\"comments\":") + nested(62, "1") + "}]",
        std::string("[{\"comments\":") + nested(63, "1") + "}]",
        // What simdjson refuses though JSON takes it, and the other way round.
        "\xEF\xBB\xBF[{\"title\":\"T\",\"url\":\"u\",\"lines\":1,\"upvotes\":2}"
        "]",
        R"([{"title":"T","url":"u","lines":123456789012345678901234567890,"upvotes":2}])",
        R"([{"title":"T","url":"u","lines":-9223372036854775809,"upvotes":2}])",
        R"([{"title":"T","url":"u","lines":9223372036854775808,"upvotes":9223372036854775807}])",
        R"([{"title":"T","url":"u","lines":-9223372036854775808,"upvotes":1e19}])",
        R"([{"title":"T","url":"u","lines":1e400,"upvotes":2}])",
        R"([{"title":"T","url":"u","lines":-0,"upvotes":-12.9}, {"title":"U","url":"u","lines":1.5e-400,"upvotes":false}])",
        R"([{"username":"\ud800","text":"x"}])", R"([{"username":"\udc00","text":"x"}])",
        R"([{"username":"\ud834\udd1e \u00e9 \u0000","text":"a\"b\\c\/d\n"}])",
        "[{\"username\":\"a\tb\",\"text\":\"x\"}]", "[{\"username\":\"\xed\xa0\x80\",\"text\":\"x\"}]",
        "[{\"username\":\"\xff\",\"text\":\"x\"}]",
        // Records of every kind, whole, lacking members or of other types.
        std::string("[{") + kPerson + R"(,"title":"A","url":"a.png","lines":10,"upvotes":0}])",
        std::string("[{") + kPerson + "},{" + kPerson + R"(,"icon":5,"text":7},1,"x",null,[],{}])",
        R"([{"title":"Sea","url":"s.png","lines":23,"upvotes":4,"comments":[{"username":"zoë","text":"Wow 🌊"},
             {"username":"a"},{"text":"b"},3],"artists":["maya","josé"]}])",
        R"([{"title":7,"lines":"x","comments":[{"username":"a"}],"artists":["a",7,8]},
            {"title":"T","url":"t","lines":1,"upvotes":2,"comments":null,"artists":"maya"},
            {"title":"U","url":"u","lines":1,"upvotes":2,"comments":"nice","artists":3}])",
        R"([{"title":"T","url":"t","lines":1,"upvotes":2,"comments":{"x":{"username":"a","text":"b"},"y":{"text":"d"}},
             "artists":{"first":"ann","second":"bo"}}])",
        // A repeated key: in a record it takes its last value; in an object
        // that stands for a list it keeps its first place.
        R"([{"title":"A","title":"B","url":"u","lines":"x","lines":1,"upvotes":2,"upvotes":"y",
             "artists":["a"],"artists":["b","c"],"comments":[{"username":"a","text":"1","text":"2"}]}])",
        R"({"a":{"username":"a","text":"1"},"b":{"username":"b","text":"2"},"a":{"username":"c","text":"3"}})",
        R"({"a":{"username":"a","text":"1"},"a":{"text":"2"}})",
        R"([{"title":"T","url":"t","lines":1,"upvotes":2,"comments":{"x":{"username":"a","text":"b"},"y":
             {"username":"c","text":"d"},"x":{"username":"e","text":"f"}},"artists":{"p":"ann","q":"bo","p":5}}])",
        artistObject(20, {}), artistObject(20, {3, 17, 3, 0}), artistObject(5, {4, 4})));

// A long list of sketches as a feed holds them, with a fault every so often,
// so that the skipped records' messages name places all through the text.
nlohmann::ordered_json longFeed() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < 4000; ++i) {
        nlohmann::ordered_json sketch = {{"title", "Sketch " + std::to_string(i)},
                                         {"url", "s.png"},
                                         {"lines", i % 11},
                                         {"upvotes", i},
                                         {"comments", {{{"username", "a"}, {"text", "x, ["}}, {{"username", "b"}}}},
                                         {"artists", {"maya", "zoë"}}};
        if (i % 997 == 5) sketch.erase("url");
        if (i % 1009 == 7) sketch["comments"][1]["text"] = "y";
        if (i % 1013 == 9) sketch["artists"][1] = 7;
        list.push_back(std::move(sketch));
    }
    return list;
}

// The long feed one sketch a line, or each written at `indent` and joined as
// the bench's feed is.
std::string feedLines(int indent) {
    std::string text = "[\n";
    for (const auto& sketch : longFeed()) text += (text.size() > 2 ? ",\n" : "") + sketch.dump(indent);
    return text + "\n]\n";
}

std::string withLastLines(std::string text, const std::string& lastLines) {
    return text.substr(0, text.rfind(']')) + lastLines;
}

// A long text and what it is, which a failure names instead of the text.
struct LongText {
    const char* name;
    std::string text;
};

void PrintTo(const LongText& longText, std::ostream* out) { *out << longText.name; }

class LongTextRecordsTest : public ::testing::TestWithParam<LongText> {};

// Long lists, read in pieces where their layout allows: the same records and
// messages as the tree's reader, whatever the layout, and for texts that
// turn out not to be JSON only at their end.
TEST_P(LongTextRecordsTest, ReadsAsTheTreeReaderDoes) {
    const std::string& text = GetParam().text;
    expectSameAsThroughTree<Sketch>(text);
    expectSameAsThroughTree<Artist>(text);
    expectSameAsThroughTree<Comment>(text);
    expectSameAsThroughTree<Invite>(text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongTextRecordsTest,
    ::testing::Values(
        LongText{"indented by 2", longFeed().dump(2)}, LongText{"indented by 4", longFeed().dump(4)},
        LongText{"one a line", feedLines(-1)}, LongText{"each indented by 2", feedLines(2)},
        // Every line at the top level's indentation: no piece is whole elements.
        LongText{"not indented", longFeed().dump(0)},
        // On one line: read whole.
        LongText{"on one line", longFeed().dump()},
        // Not JSON, or not simdjson's, only at the end.
        LongText{"a comma before the end", withLastLines(longFeed().dump(2), ",\n]")},
        // The last element longer than a piece, so that the last piece
        // holds only what follows a comma after it.
        LongText{"a comma after a long last element",
                 withLastLines(longFeed().dump(2), ",\n  {\"title\": \"" + std::string(300'000, 'x') + "\"},\n  ]")},
        LongText{"something after the end", longFeed().dump(2) + "x"},
        LongText{"no end", withLastLines(longFeed().dump(2), "\n")},
        LongText{"an empty element", withLastLines(longFeed().dump(2), ",\n  ,\n  1\n]")},
        LongText{"a number beyond 64 bits",
                 withLastLines(longFeed().dump(2), ",\n  {\"lines\": 123456789012345678901234567890}\n]")},
        LongText{"a repeated key", withLastLines(feedLines(-1), ",\n{\"title\":\"T\",\"title\":7}\n]")}));

TEST(JsonTextRecordsRead, ReadsTheShippedLayout) {
    // The file's form, read straight from the text, with its stated result.
    const auto sketches = readRecordListText<Sketch>(R"([
      {"title": "Sea", "url": "s.png", "lines": 23, "upvotes": 4,
       "comments": [{"username": "zoë", "text": "Wow 🌊"}, {"username": "theo", "text": "Ce phare ✨"}],
       "artists": ["maya", "josé"]},
      {"title": "T", "url": "t", "lines": 12.9, "upvotes": true, "title": "Twice"}
    ])");
    ASSERT_EQ(sketches.size(), 2u);
    EXPECT_EQ(describe(*sketches[0]),
              "Sketch Sea | s.png | 23 | 4 | comments: [zoë: Wow 🌊] [theo: Ce "
              "phare ✨] | artists: maya josé");
    EXPECT_EQ(describe(*sketches[1]), "Sketch Twice | t | 12 | 1 | comments: | artists:");
    EXPECT_FALSE(sketches[0]->id.has_value());
    EXPECT_FALSE(sketches[0]->image.get());
    EXPECT_NE(sketches[0]->comments[0], sketches[0]->comments[1]);
}

TEST(JsonTextRecordsRead, ASkippedRecordSaysWhereItStood) {
    ::testing::internal::CaptureStderr();
    const auto sketches = readRecordListText<Sketch>(
        R"([{"title":"A","url":"a","lines":1,"upvotes":0},
            {"title":"B","url":"b","lines":1,"upvotes":0,"comments":[{"username":"a","text":"x"},{"username":"b"}]},
            {"title":"C","url":"c","lines":"1","upvotes":0,"artists":[1]}])");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tenlines: skipped Comment 1 of Sketch 1: \"text\" is missing or not a "
              "string\n"
              "tenlines: skipped Sketch 2: \"lines\" is missing or not a number\n");
    ASSERT_EQ(sketches.size(), 2u);
    EXPECT_EQ(describe(*sketches[1]), "Sketch B | b | 1 | 0 | comments: [a: x] | artists:");
}

}  // namespace
