/*
 * Runs one table of texts through ui::Url::urlWithString and compares each result with its row. An
 * invalid row must give no value; a valid one must give back its text unchanged, the expected
 * scheme and, when relative, the decoded path.
 */
#include "platform/net/Url.h"

#include <string_view>

#include <gtest/gtest.h>

namespace {

struct UrlCase {
    const char* text;
    bool valid;
    const char* scheme;
    // A view with its own length, because one expected path holds a zero byte: "a/b\0c.png" with
    // length 9 keeps all nine bytes, where a plain C string would end after "a/b".
    std::string_view relativePath;
};

TEST(UrlTest, TellsAddressesFromOtherText) {
    const UrlCase cases[] = {
        {"https://example.com/a.png?size=2#top", true, "https", ""},
        {"HTTP://example.com/", true, "http", ""},
        {"file:///tmp/a%20b.png", true, "file", ""},
        {"images/avatars/maya.png", true, "", "images/avatars/maya.png"},
        {"images/Zo%C3%AB.png?x#y", true, "", "images/Zoë.png"},
        {"1http://x", true, "", "1http://x"},
        {"", false, "", ""},
        {"images/my avatar.png", false, "", ""},
        {"images/zoë.png", false, "", ""},
        {"a%2", false, "", ""},
        {"a%zz.png", false, "", ""},
        {"<script>", false, "", ""},
        {"tab\there", false, "", ""},
        // Absolute addresses are parsed by libcurl, which lower-cases the
        // scheme and refuses one with no host, a bad port or no "//".
        {"Ab+c.d-e://host/", true, "ab+c.d-e", ""},
        {"file:/tmp/a.png", true, "file", ""},
        {"http://[::1]:8080/a.png", true, "http", ""},
        {"https://", false, "", ""},
        {"http://:80/a.png", false, "", ""},
        {"http://host:65536/a.png", false, "", ""},
        {"http://host:port/a.png", false, "", ""},
        {"http://[::1/a.png", false, "", ""},
        {"file://host/a.png", false, "", ""},
        {"mailto:ann@example.com", false, "", ""},
        {"a:b/c.png", false, "", ""},
        // Relative references are never given to libcurl; their escapes are
        // undone, a %00 too, and nothing past a ? or # is read.
        {"a/b:c.png", true, "", "a/b:c.png"},
        {"../up.png", true, "", "../up.png"},
        {"?only=query", true, "", ""},
        {"#top", true, "", ""},
        {"a%2Fb%00c.png", true, "", std::string_view("a/b\0c.png", 9)},
        {"a+b%2B.png", true, "", "a+b+.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = ui::Url::urlWithString(c.text);
        // A mismatch ends the whole test, so the rows after it are not tried; the trace above
        // names the row.
        ASSERT_EQ(url.has_value(), c.valid);
        if (!url) continue;
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        // An empty scheme in the row is what marks it as relative. The expected path of an
        // absolute row is not compared.
        EXPECT_EQ(url->isRelative(), std::string(c.scheme).empty());
        if (url->isRelative()) {
            EXPECT_EQ(url->relativePath(), c.relativePath);
        }
    }
}

}  // namespace
