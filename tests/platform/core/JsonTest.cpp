/*
 * Checks how JSON text becomes ordered_json values and how plain values are read back out of them.
 * The tests build text, partly with nested and numberedMembers, pass it to parseJson or
 * parseJsonText, and compare the value, its dump or its null state with what is expected. Failure
 * to parse shows as a null value, not as an exception. Two tests also hold the result against
 * ordered_json::parse, the reference for text both accept. The last two tests pass parsed values
 * on to the jsonOptional readers. The tests share no state, so they can run in any order.
 */
#include "platform/core/Json.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using nlohmann::ordered_json;
using namespace std::string_literals;

// Wraps `inner` in `depth` arrays: nested(2) gives "[[1]]". The depth must not be negative, as the
// cast would turn it into a huge length.
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParseJson, AcceptsDocumentsAndTopLevelScalars) {
    EXPECT_EQ(ui::parseJson("7"), ordered_json(7));
    EXPECT_EQ(ui::parseJson(" \"text\" "), ordered_json("text"));
    EXPECT_EQ(ui::parseJson("true"), ordered_json(true));
    EXPECT_EQ(ui::parseJson("-2.5"), ordered_json(-2.5));
    const auto object = ui::parseJson(R"({"b":1,"a":[2,{"c":null}]})");
    ASSERT_TRUE(object.is_object());
    // "b" stands before "a" in the text, so a value that sorted its keys would dump differently
    // and fail here.
    EXPECT_EQ(object.dump(), R"({"b":1,"a":[2,{"c":null}]})");  // order kept
}

TEST(ParseJson, GivesNullForTextThatDoesNotParse) {
    // Besides cut or malformed text, the list holds a second document after the first, a byte that
    // UTF-8 never uses, and a comment, which JSON does not have.
    const std::string bad[] = {
        "", "   ", "{", "[1,]", "{\"a\":1} x", "nul", "'single'", "{\"a\":1}{}", "\"\xFF\"", "// c\n1",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        const auto value = ui::parseJson(text);
        EXPECT_TRUE(value.is_null());
        // A discarded value is what nlohmann's parser returns on failure when exceptions are off.
        // It is a type of its own, so callers that test for null would miss it.
        EXPECT_FALSE(value.is_discarded());
    }
}

TEST(ParseJson, LimitsNestingTo64) {
    EXPECT_EQ(ui::parseJson(nested(64)).dump(), nested(64));
    EXPECT_TRUE(ui::parseJson(nested(65)).is_null());
    const std::string objects64 = [] {
        std::string text = "1";
        // Builds from the inside out, so each round adds one level around the text so far.
        for (int i = 0; i < 64; ++i) text = "{\"k\":" + text + "}";
        return text;
    }();
    EXPECT_TRUE(ui::parseJson(objects64).is_object());
    EXPECT_TRUE(ui::parseJson("{\"k\":" + objects64 + "}").is_null());
    // Depth counts arrays and objects alike, and falls again as they close.
    std::string mixed64 = "1";
    // Even rounds wrap in an object and odd ones in an array, 32 of each. Separate counters per
    // kind would reach only 32 and let the 65-level text below through.
    for (int i = 0; i < 64; ++i) mixed64 = i % 2 ? "[" + mixed64 + "]" : "{\"k\":" + mixed64 + "}";
    EXPECT_EQ(ui::parseJson(mixed64).dump(), mixed64);
    EXPECT_TRUE(ui::parseJson("[" + mixed64 + "]").is_null());
    // The deepest point is 1 + 63 = 64 levels, though the text opens 1 + 63 + 63 = 127 arrays. A
    // counter that did not fall at each closing bracket would refuse it.
    const std::string twoDeep64 = "[" + nested(63) + "," + nested(63) + "]";
    EXPECT_EQ(ui::parseJson(twoDeep64).dump(), twoDeep64);
    // Brackets inside strings are text, not nesting.
    const std::string inString = "[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]";
    // The escaped quote between the two runs does not end the string, so the 100 braces after it
    // are text as well. A scan that ignored the backslash would count them as nesting.
    EXPECT_TRUE(ui::parseJson(inString).is_array());
    // Very deep input is rejected, not a crash.
    EXPECT_TRUE(ui::parseJson(std::string(1'000'000, '[')).is_null());
}

// An object of `count` members "k0", "k1", ... whose values are their numbers.
std::string numberedMembers(int count) {
    std::string text = "{";
    // Every member but the first brings its own comma, so a count of 2 gives {"k0":0,"k1":1}.
    for (int i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

TEST(ParseJson, ReadsEveryByteOfTheText) {
    struct Case {
        const char* name;
        std::string text;
        // The value's text form; absent when the text must not parse.
        std::optional<std::string> dump;
    };
    // The s suffix keeps the whole literal, NULs included. Made from a plain char pointer, the
    // string would end at its first NUL, and "7\0" would be tested as a valid "7".
    const Case cases[] = {
        {"NUL after the object", "{\"result\":\"Success\",\"user_id\":7}\0junk"s, std::nullopt},
        {"NUL ending the text", "{\"result\":\"Success\",\"user_id\":7}\0"s, std::nullopt},
        {"NUL after a scalar", "7\0"s, std::nullopt},
        {"NUL alone", "\0"s, std::nullopt},
        {"NUL before the text", "\0{}"s, std::nullopt},
        {"NUL between members", "{\"a\":1,\0\"b\":2}"s, std::nullopt},
        {"NUL as white space", "[1,\0 2]"s, std::nullopt},
        {"raw NUL inside a string", "[\"a\0b\"]"s, std::nullopt},
        {"escaped NUL inside a string", R"(["a\u0000b"])", "[\"a\\u0000b\"]"},
        {"the object without the NUL", R"({"result":"Success","user_id":7})", R"({"result":"Success","user_id":7})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = ui::parseJson(c.text);
        if (c.dump) {
            EXPECT_EQ(value.dump(), *c.dump);
        } else {
            EXPECT_TRUE(value.is_null());
        }
    }
    // The escaped NUL must survive into the C++ string: three characters, not one.
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson(R"("a\u0000b")")), "a\0b"s);
}

// A repeated key keeps the place of its first occurrence and takes its last
// value, as ordered_json's own parser does.
TEST(ParseJson, RepeatedKeyKeepsItsFirstPlaceAndTakesTheLastValue) {
    std::string large = numberedMembers(20);
    // The closing brace gives way to a comma, so that more members can follow in the same object.
    large.back() = ',';
    large += R"("k3":"again","k19":"again","k20":20,"k3":"last"})";
    struct Case {
        const char* name;
        std::string text;
        std::string dump;
    };
    // A repeated key replaces the whole earlier value and never merges with it: in "nested
    // objects" the second "o" leaves no trace of "a". In the large object "k3" becomes "again",
    // then "last", and stays fourth, while the new "k20" goes to the end.
    const Case cases[] = {
        {"small object", R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {"container replaced", R"({"a":{"x":1},"b":[2],"a":[5],"b":{"y":[]}})", R"({"a":[5],"b":{"y":[]}})"},
        {"nested objects", R"({"o":{"a":1,"a":2},"o":{"b":3,"b":4}})", R"({"o":{"b":4}})"},
        {"sibling objects apart", R"([{"a":1,"b":2},{"b":3,"a":4,"b":5}])", R"([{"a":1,"b":2},{"b":5,"a":4}])"},
        {"large object",
         large,
         R"({"k0":0,"k1":1,"k2":2,"k3":"last","k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,)"
         R"("k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":17,"k18":18,"k19":"again","k20":20})"},
        {"large sibling objects apart", "[" + numberedMembers(20) + "," + numberedMembers(20) + "]",
         "[" + numberedMembers(20) + "," + numberedMembers(20) + "]"},
        {"empty key", R"({"":1,"a":2,"":3})", R"({"":3,"a":2})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = ui::parseJson(c.text);
        // Comparing the dumps checks the order of the members along with their values.
        EXPECT_EQ(value.dump(), c.dump);
        EXPECT_EQ(value, ordered_json::parse(c.text)) << "differs from ordered_json's own parser";
    }
}

// parseJsonText tells a repeated key at any depth, in small objects (searched)
// and large ones (indexed); keys that only recur across objects, or in text
// that is not JSON, do not count.
TEST(ParseJsonText, TellsWhetherAnObjectRepeatsAKey) {
    std::string largeRepeat = numberedMembers(20);
    largeRepeat.back() = ',';
    largeRepeat += R"("k13":0})";
    struct Case {
        const char* name;
        std::string text;
        bool keyRepeated;
        // Defaults to true, so only the rows whose text is not JSON need to name it.
        bool json = true;
    };
    // In the last two rows the second "a" is read before the text turns out to be bad. A flag
    // raised while reading must therefore be dropped when the parse fails.
    const Case cases[] = {
        {"result twice", R"({"result":"Failure","result":"Success"})", true},
        {"same value twice", R"({"a":1,"a":1})", true},
        {"deep inside arrays", R"({"x":[[{"k":1,"b":2,"k":3}]]})", true},
        {"in the last of many objects", "[" + numberedMembers(9) + "," + R"({"a":{"b":1,"b":2}}])", true},
        {"large object, the 22nd member", largeRepeat, true},
        {"empty key twice", R"({"":1,"":2})", true},
        {"keys differing in case", R"({"result":"Failure","Result":"Success"})", false},
        {"same key in sibling objects", R"([{"a":1},{"a":2}])", false},
        {"same key at two depths", R"({"a":{"a":{"a":1}}})", false},
        {"large objects side by side", "[" + numberedMembers(20) + "," + numberedMembers(20) + "]", false},
        {"a key repeated as a string value", R"({"a":"a","b":"a"})", false},
        {"scalar", "7", false},
        {"repeat, then not JSON", R"({"a":1,"a":2)", false, false},
        {"repeat, then a NUL", "{\"a\":1,\"a\":2}\0"s, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::JsonText text = ui::parseJsonText(c.text);
        EXPECT_EQ(text.keyRepeated, c.keyRepeated);
        EXPECT_EQ(text.value, ui::parseJson(c.text));
        // Works because no row holds the JSON text null, which would parse and still give a null
        // value.
        EXPECT_EQ(text.value.is_null(), !c.json);
    }
}

TEST(ParseJson, ReadsTheShippedDataFilesAsOrderedJsonDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TENLINES_RESOURCES)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        // Binary mode hands the parser the bytes as they are on disk, with no newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const auto value = ui::parseJson(text);
        EXPECT_FALSE(value.is_null());
        EXPECT_EQ(value, ordered_json::parse(text));
        ++files;
    }
    // Without this, a folder holding no .json file would pass with nothing checked.
    EXPECT_GT(files, 0);
}

// ordered_json looks keys up by linear search. Comparing each new key with all earlier ones would
// take about 200,000 * 200,000 / 2 = 20 billion comparisons here, so a parser that did so would
// make this test very slow.
TEST(ParseJson, ObjectOf200kMembersKeepsEveryMemberInOrder) {
    constexpr int kCount = 200'000;
    const auto value = ui::parseJson(numberedMembers(kCount));
    ASSERT_TRUE(value.is_object());
    ASSERT_EQ(value.size(), static_cast<std::size_t>(kCount));
    int expected = 0;
    for (const auto& [key, member] : value.items()) {
        ASSERT_EQ(key, "k" + std::to_string(expected));
        ASSERT_EQ(member, expected);
        ++expected;
    }
    EXPECT_EQ(ui::jsonMember(value, "k199999"), kCount - 1);
    // An absent key gives null and does not throw.
    EXPECT_TRUE(ui::jsonMember(value, "k200000").is_null());
}

TEST(JsonOptionalInteger, ConvertsNumbersAndBooleansOnly) {
    struct Case {
        const char* json;
        std::optional<std::int64_t> expected;
    };
    // Fractions are cut towards zero, so -2.5 gives -2 and -0.9 gives 0. Numbers outside the int64
    // range give nothing: a bare cast would wrap 18446744073709551615 to -1, and casting a double
    // such as 9.3e18 is undefined. The two limits themselves still convert.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"0", 0},
        {"3.9", 3},
        {"-2.5", -2},
        {"-0.9", 0},
        {"1e3", 1000},
        {"true", 1},
        {"false", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"9.3e18", std::nullopt},
        {"-9.3e18", std::nullopt},
        {"1e300", std::nullopt},
        {"\"7\"", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"{\"a\":1}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ui::jsonOptionalInteger(ui::parseJson(c.json)), c.expected);
    }
}

TEST(JsonOptionalString, GivesStringsOnly) {
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson("\"p\\u00e4\"")), std::optional<std::string>("p\xC3\xA4"));
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson("\"\"")), std::optional<std::string>(""));
    // A number is not turned into its text, so 7 gives nothing rather than "7".
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson("7")), std::nullopt);
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson("null")), std::nullopt);
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson("[\"a\"]")), std::nullopt);
}

}  // namespace
