#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// An address: absolute ("https://host/a.png", "file:///tmp/a.png") or a
// relative reference ("images/a.png"), which readers resolve against the
// application bundle.
class Url {
public:
    // Absent for text that is not an address: empty text, or text holding a
    // byte an address may not contain (space, control or non-ASCII bytes,
    // " < > \ ^ ` { | }), or a % not followed by two hex digits, and for an
    // absolute address libcurl cannot parse ("https://" with no host, a port
    // over 65535, "mailto:a@b" with no "//" after the scheme).
    static std::optional<Url> urlWithString(std::string_view text);

    const std::string& absoluteString() const { return text_; }
    // Lower case; empty for a relative reference.
    const std::string& scheme() const { return scheme_; }
    bool isRelative() const { return scheme_.empty(); }
    // For a relative reference: its path (before any ? or #), %XX decoded.
    std::string relativePath() const;

private:
    Url(std::string text, std::string scheme) : text_(std::move(text)), scheme_(std::move(scheme)) {}
    std::string text_;
    std::string scheme_;
};

}  // namespace ui
