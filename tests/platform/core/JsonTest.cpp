#include "platform/core/Json.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using nlohmann::ordered_json;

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
    EXPECT_EQ(object.dump(), R"({"b":1,"a":[2,{"c":null}]})");  // order kept
}

TEST(ParseJson, GivesNullForTextThatDoesNotParse) {
    const std::string bad[] = {
        "", "   ", "{", "[1,]", "{\"a\":1} x", "nul", "'single'", "{\"a\":1}{}", "\"\xFF\"", "// c\n1",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        const auto value = ui::parseJson(text);
        EXPECT_TRUE(value.is_null());
        EXPECT_FALSE(value.is_discarded());
    }
}

TEST(ParseJson, LimitsNestingTo64) {
    EXPECT_EQ(ui::parseJson(nested(64)).dump(), nested(64));
    EXPECT_TRUE(ui::parseJson(nested(65)).is_null());
    const std::string objects64 = [] {
        std::string text = "1";
        for (int i = 0; i < 64; ++i) text = "{\"k\":" + text + "}";
        return text;
    }();
    EXPECT_TRUE(ui::parseJson(objects64).is_object());
    EXPECT_TRUE(ui::parseJson("{\"k\":" + objects64 + "}").is_null());
    // Brackets inside strings are text, not nesting.
    const std::string inString = "[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]";
    EXPECT_TRUE(ui::parseJson(inString).is_array());
    // Very deep input is rejected, not a crash.
    EXPECT_TRUE(ui::parseJson(std::string(1'000'000, '[')).is_null());
}

TEST(JsonOptionalInteger, ConvertsNumbersAndBooleansOnly) {
    struct Case {
        const char* json;
        std::optional<std::int64_t> expected;
    };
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
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson("7")), std::nullopt);
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson("null")), std::nullopt);
    EXPECT_EQ(ui::jsonOptionalString(ui::parseJson("[\"a\"]")), std::nullopt);
}

}  // namespace
