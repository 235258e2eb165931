/*
 * Checks from a table which texts parse as a URL, and how the accepted ones split into a scheme or
 * a relative path.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace {

// The last two fields are not compared when valid is false, nor relativePath when a scheme is
// present.
struct UrlCase {
    const char* text;
    bool valid;
    const char* scheme;
    const char* relativePath;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = ui::Url::urlWithString(c.text);
        ASSERT_EQ(url.has_value(), c.valid);
        if (!url) continue;
        // The text is kept as written while the parts are normalised: HTTP becomes http, and
        // images/Zo%C3%AB.png?x#y has the path images/Zoë.png, unescaped and without query or
        // fragment.
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->isRelative(), std::string(c.scheme).empty());
        if (url->isRelative()) {
            EXPECT_EQ(url->relativePath(), c.relativePath);
        }
    }
}

}  // namespace
