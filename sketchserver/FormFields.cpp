/*
 * Splits a form body into decoded names and values once, in the constructor, and then serves typed
 * reads from that map. The reads leave the map as it is, so the references they return stay good
 * while the object lives. The typed reads fetch their text through value(), which turns an absent
 * field into a failure, and then check its form and range. Every refusal is a RequestFailure with
 * status 400.
 */
#include "sketchserver/FormFields.h"

#include <charconv>
#include <cmath>

#include "sketchserver/RequestFailure.h"
#include "sketchserver/TextChecks.h"

namespace sketchserver {

namespace {

RequestFailure badField(std::string_view name, const std::string& what) {
    return RequestFailure(400, std::string(name) + " " + what);
}

// Parses all of `text` as a number of type T, or fails.
template <typename T>
bool parseWhole(std::string_view text, T& number) {
    // from_chars stops at the first character it cannot use, so comparing stop with end refuses
    // "12x". Empty text and a number too big for T come back as errors.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A name or value with its escapes undone.
std::string decode(std::string_view encoded) {
    std::string decoded;
    decoded.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c != '%') {
            decoded += c;
        } else {
            // Both digits must lie within the text: for "%4" at its end, i + 2 equals the size, so
            // high is -1 and low is not read. "%41" gives 4 * 16 + 1 = 65, an 'A'.
            const int high = i + 2 < encoded.size() ? hexDigit(encoded[i + 1]) : -1;
            const int low = high >= 0 ? hexDigit(encoded[i + 2]) : -1;
            if (low < 0) throw RequestFailure(400, "the form holds a % that is not followed by two hex digits");
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return decoded;
}

}  // namespace

FormFields::FormFields(std::string_view body) {
    while (!body.empty()) {
        // Pairs are cut before decoding, so an escaped %26 or %3D stays inside its name or value.
        const std::size_t end = std::min(body.find('&'), body.size());
        const std::string_view pair = body.substr(0, end);
        body.remove_prefix(std::min(end + 1, body.size()));
        if (pair.empty()) continue;
        // The first '=' splits: "a=b=c" gives a the value "b=c", and "a" alone gives it an empty
        // one.
        const std::size_t equals = std::min(pair.find('='), pair.size());
        std::string name = decode(pair.substr(0, equals));
        std::string value = decode(pair.substr(std::min(equals + 1, pair.size())));
        if (!isValidUtf8(name) || !isValidUtf8(value)) throw RequestFailure(400, "form fields must be UTF-8");
        // Names are compared decoded, so "a=1&%61=2" names a twice.
        if (fields_.count(name)) throw badField(name, "is given more than once");
        fields_.emplace(std::move(name), std::move(value));
    }
}

const std::string& FormFields::value(const char* name) const {
    const auto found = fields_.find(name);
    if (found == fields_.end()) throw badField(name, "is missing");
    return found->second;
}

std::int64_t FormFields::id(const char* name) const {
    const std::string& text = value(name);
    std::int64_t id = 0;
    if (!isDecimalDigits(text) || !parseWhole(text, id) || id < 1)
        throw badField(name, "must be a whole number from 1 to 9223372036854775807");
    return id;
}

std::optional<std::int64_t> FormFields::optionalWhole(const char* name, std::int64_t min, std::int64_t max) const {
    // Only an absent field yields nothing; one given with an empty value fails below.
    if (!fields_.count(name)) return std::nullopt;
    const std::string& text = value(name);
    std::int64_t number = 0;
    if (!isDecimalDigits(text) || !parseWhole(text, number) || number < min || number > max)
        throw badField(name, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return number;
}

const std::string& FormFields::text(const char* name, std::size_t minBytes, std::size_t maxBytes) const {
    const std::string& text = value(name);
    if (text.size() < minBytes || text.size() > maxBytes)
        throw badField(name, "must be " + std::to_string(minBytes) + " to " + std::to_string(maxBytes) + " bytes long");
    return text;
}

double FormFields::positiveNumber(const char* name) const {
    double number = 0;
    // from_chars also reads "inf" and "nan", and nan <= 0 is false, so isfinite is what refuses
    // nan.
    if (!parseWhole(value(name), number) || !std::isfinite(number) || number <= 0)
        throw badField(name, "must be a finite number above zero");
    return number;
}

}  // namespace sketchserver
