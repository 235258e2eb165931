#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sketchserver {

// The header fields that say where a request's body ends and what it is,
// each with every value the request gave for it.
struct FramingFields {
    unsigned version;  // 10 for HTTP/1.0, 11 for HTTP/1.1
    std::vector<std::string_view> contentLength;
    std::vector<std::string_view> transferEncoding;
    std::vector<std::string_view> contentType;
};

// Why a request is turned down before its body is read.
struct Refusal {
    int status;
    std::string error;
};

// Refuses (400) framing that two readers could take differently, as a proxy
// in front and this server might: more than one Content-Length, one that is
// not digits only, a Transfer-Encoding other than "chunked" or in HTTP/1.0,
// which has none, or both fields.
std::optional<Refusal> framingRefusal(const FramingFields& fields);

// Refuses (415) a body that is not exactly one application/x-www-form-urlencoded
// (any case), with at most a charset parameter naming UTF-8.
std::optional<Refusal> mediaTypeRefusal(const FramingFields& fields);

}  // namespace sketchserver
