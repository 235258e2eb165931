// What the sketch server reads of a request before an endpoint acts on it:
// the framing and media-type fields and the session cookie (the input's
// first line, as each), then the form body (the rest) with every field read
// as the endpoints read it, and a line's points.

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "sketchserver/FormFields.h"
#include "sketchserver/RequestFailure.h"
#include "sketchserver/RequestFraming.h"
#include "sketchserver/SessionToken.h"
#include "sketchserver/parsePoints.h"

namespace {

using namespace sketchserver;

// Runs one field read; a RequestFailure is a refusal, which must be a 400
// with a reason.
template <typename Read>
void readField(Read read) {
    try {
        read();
    } catch (const RequestFailure& failure) {
        if (failure.status != 400 || std::string(failure.what()).empty())
            fuzz::finding("a field was refused without a 400 and a reason");
    }
}

void checkHeaderField(std::string_view value) {
    if (!mediaTypeRefusal(FramingFields{11, {}, {}, {value}})) {
        // White space around a field value is no part of it.
        const std::string_view trimmed = value.substr(std::min(value.find_first_not_of(" \t"), value.size()));
        std::string type(trimmed.substr(0, 33));
        for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (type != "application/x-www-form-urlencoded") fuzz::finding("a media type other than a form was taken");
    }
    if (!framingRefusal(FramingFields{11, {value}, {}, {}}) &&
        value.find_first_not_of("0123456789") != std::string_view::npos)
        fuzz::finding("a Content-Length that is not digits was taken");
    if (const auto token = SessionToken::fromCookieHeader(value)) {
        if (token->size() != 64 || token->find_first_not_of("0123456789abcdef") != std::string::npos)
            fuzz::finding("a session token not of 64 hex digits was taken");
    }
}

void checkPoints(std::string_view text) {
    const auto points = parsePoints(text);
    if (!points) return;
    if (text.find('\0') != std::string_view::npos) fuzz::finding("points holding a NUL were taken");
    if (!points->is_array() || points->empty()) fuzz::finding("points were taken as no list of pairs");
    for (const auto& pair : *points)
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_float() || !pair[1].is_number_float())
            fuzz::finding("a point was taken that is not a pair of numbers");
    // What is stored is served again as it is: its own form must read back
    // to the same points.
    const std::string stored = points->dump();
    const auto again = parsePoints(stored);
    if (!again || again->dump() != stored) fuzz::finding("stored points do not read back as themselves");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::bytes(data, size);
    const std::size_t newline = std::min(input.find('\n'), input.size());
    checkHeaderField(input.substr(0, newline));
    const std::string_view body = input.substr(std::min(newline + 1, input.size()));
    try {
        const FormFields form(body);
        for (const char* name : {"user_id", "sketch_id"}) readField([&] { form.id(name); });
        for (const char* name : {"after_id", "limit"}) readField([&] { form.optionalWhole(name, 0, 1000); });
        for (const char* name : {"username", "password", "title", "color"}) readField([&] { form.text(name, 1, 64); });
        readField([&] { form.positiveNumber("width"); });
        readField([&] { checkPoints(form.value("points")); });
    } catch (const RequestFailure& failure) {
        if (failure.status != 400) fuzz::finding("a form was refused without a 400");
    }
    return 0;
}
