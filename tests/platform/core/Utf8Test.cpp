/*
 * Tests two filters for text: one puts U+FFFD in place of invalid UTF-8, the other turns control
 * characters into visible escapes. Both are driven by tables of input and expected output, and
 * valid text must come through unchanged.
 */
#include "platform/core/Utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

struct Utf8Case {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(ToValidUtf8, ReplacesEachMaximalInvalidSubpart) {
    // A cut-off sequence that began correctly becomes one U+FFFD, so E2 82 at the end gives one.
    // ED A0 80 gives three, because A0 may not follow ED and each byte then fails alone. Strings
    // with a NUL are given their length.
    const Utf8Case cases[] = {
        {"empty", "", ""},
        {"ascii with controls", std::string("a\tb\n\0c", 6), std::string("a\tb\n\0c", 6)},
        {"two-byte", "p\xC3\xA4ss", "p\xC3\xA4ss"},
        {"three-byte", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"last before surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
        {"first after surrogates", "\xEE\x80\x80", "\xEE\x80\x80"},
        {"lone continuation", "a\x80z", "a" + R + "z"},
        {"two continuations", "\x80\xBF", R + R},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", R + R + R + R},
        {"overlong two-byte", "\xC0\xAF", R + R},
        {"overlong three-byte", "\xE0\x80\xAF", R + R + R},
        {"overlong four-byte", "\xF0\x80\x80\xAF", R + R + R + R},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"truncated three-byte at end", "x\xE2\x82", "x" + R},
        {"truncated four-byte then ascii", "\xF0\x9F\x98z", R + "z"},
        {"lead followed by lead", "\xC3\xC3\xA4", R + "\xC3\xA4"},
        {"lone byte at end", "ok\xFF", "ok" + R},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::toValidUtf8(c.input), c.expected);
    }
}

TEST(WithControlsEscaped, ShowsEveryControlButNewlineAndTab) {
    const Utf8Case cases[] = {
        {"plain text and JSON escapes", R"({"a":"b\n\u001b"})", R"({"a":"b\n\u001b"})"},
        {"newline and tab stay", "a\nb\tc", "a\nb\tc"},
        {"terminal title and clear", "\x1b]0;PWNED\x07\x1b[2J", R"(\x1B]0;PWNED\x07\x1B[2J)"},
        {"carriage return, NUL and DEL", std::string("a\rb\0c\x7F", 6), R"(a\x0Db\x00c\x7F)"},
        {"C1 controls", "\xC2\x9B" "31m\xC2\x80\xC2\x9F", R"(\u009B31m\u0080\u009F)"},
        {"neighbours of C1 stay", "\xC2\xA0\xC3\xA4\xE2\x82\xAC", "\xC2\xA0\xC3\xA4\xE2\x82\xAC"},
        {"a lone C2 at the end stays", "x\xC2", "x\xC2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::withControlsEscaped(c.input), c.expected);
    }
}

}  // namespace
