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

}  // namespace
