/*
 * Decides from header fields alone whether a request may go on to have its body read.
 * HttpConnection asks framingRefusal first, which makes sure the body's length can be understood
 * in one way only, and mediaTypeRefusal once the route is accepted. Both return nothing when the
 * request passes, and share no state.
 */
#include "sketchserver/RequestFraming.h"

#include <algorithm>
#include <cctype>

#include "sketchserver/TextChecks.h"

namespace sketchserver {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal would read past a shorter b.
    // tolower is undefined for negative values, hence the casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A parameter value as given: a token, or a quoted string without escapes.
std::string_view unquoted(std::string_view value) {
    // The size check keeps a lone quote from counting as both ends, where size() - 2 would wrap
    // around.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::optional<Refusal> framingRefusal(const FramingFields& fields) {
    if (!fields.transferEncoding.empty()) {
        if (fields.version < 11) return Refusal{400, "HTTP/1.0 has no Transfer-Encoding"};
        // With both fields, a proxy in front could end the body elsewhere than this server does.
        if (!fields.contentLength.empty())
            return Refusal{400, "a request may not carry both Content-Length and Transfer-Encoding"};
        if (fields.transferEncoding.size() != 1 ||
            !equalsIgnoringCase(trimmedOfBlanks(fields.transferEncoding[0]), "chunked"))
            return Refusal{400, "the only Transfer-Encoding taken is chunked"};
    }
    // Fields are counted, not compared, so two that agree are refused too.
    if (fields.contentLength.size() > 1) return Refusal{400, "a request may carry one Content-Length only"};
    if (fields.contentLength.size() == 1 && !isDecimalDigits(fields.contentLength[0]))
        return Refusal{400, "Content-Length must be decimal digits"};
    return std::nullopt;
}

std::optional<Refusal> mediaTypeRefusal(const FramingFields& fields) {
    const Refusal notAForm{415, "the body must be application/x-www-form-urlencoded"};
    if (fields.contentType.size() != 1) return notAForm;
    std::string_view rest = fields.contentType[0];
    const std::size_t semicolon = std::min(rest.find(';'), rest.size());
    if (!equalsIgnoringCase(trimmedOfBlanks(rest.substr(0, semicolon)), "application/x-www-form-urlencoded"))
        return notAForm;
    if (semicolon == rest.size()) return std::nullopt;
    // All after the first semicolon is taken as one parameter: "charset=utf-8; a=b" fails because
    // its value is then "utf-8; a=b", and a semicolon with nothing after it fails for want of an
    // '='.
    const std::string_view parameter = trimmedOfBlanks(rest.substr(semicolon + 1));
    const std::size_t equals = parameter.find('=');
    if (equals == std::string_view::npos || !equalsIgnoringCase(parameter.substr(0, equals), "charset") ||
        !equalsIgnoringCase(unquoted(parameter.substr(equals + 1)), "utf-8"))
        return Refusal{415, "a form is taken in UTF-8 only, with no parameter but charset"};
    return std::nullopt;
}

}  // namespace sketchserver
