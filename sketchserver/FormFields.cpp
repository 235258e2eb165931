/*
 * Parses a form body once, in the constructor, and hands out its fields through readers that check
 * them. Both id and positiveNumber get their text from value, which finds the field or throws,
 * then pass it to parseWhole and check the range. A failed check becomes a 400 RequestFailure. The
 * strings returned by reference live in params_, so the form must outlive them.
 */
#include "sketchserver/FormFields.h"

#include <charconv>
#include <cmath>

#include "sketchserver/RequestFailure.h"
#include "sketchserver/TextChecks.h"

namespace sketchserver {

namespace {

RequestFailure badField(const char* name, const std::string& what) {
    return RequestFailure(400, std::string(name) + " " + what);
}

// Parses all of `text` as a number of type T, or fails.
template <typename T>
bool parseWhole(const std::string& text, T& number) {
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and stops at the first character that does not fit, so "12x"
    // parses as 12 but leaves stop short of end and fails.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

}  // namespace

FormFields::FormFields(const std::string& body) {
    httplib::detail::parse_query_text(body, params_);
    for (const auto& [name, value] : params_) {
        if (!isValidUtf8(name) || !isValidUtf8(value)) throw RequestFailure(400, "form fields must be UTF-8");
        // Params is a multimap, so "a=1&a=2" keeps both values and count answers 2.
        if (params_.count(name) > 1) throw badField(name.c_str(), "is given more than once");
    }
}

const std::string& FormFields::value(const char* name) const {
    const auto found = params_.find(name);
    if (found == params_.end()) throw badField(name, "is missing");
    return found->second;
}

std::int64_t FormFields::id(const char* name) const {
    const std::string& text = value(name);
    std::int64_t id = 0;
    // from_chars would take a minus sign, hence the digit check. "007" passes and reads as 7;
    // 9223372036854775808 is all digits but overflows, which parseWhole reports as a failure.
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly || !parseWhole(text, id) || id < 1)
        throw badField(name, "must be a whole number from 1 to 9223372036854775807");
    return id;
}

const std::string& FormFields::text(const char* name, std::size_t minBytes, std::size_t maxBytes) const {
    const std::string& text = value(name);
    if (text.size() < minBytes || text.size() > maxBytes)
        throw badField(name, "must be " + std::to_string(minBytes) + " to " + std::to_string(maxBytes) + " bytes long");
    return text;
}

double FormFields::positiveNumber(const char* name) const {
    double number = 0;
    // from_chars also reads "inf" and "nan", and nan <= 0 is false, so isfinite has to turn them
    // away.
    if (!parseWhole(value(name), number) || !std::isfinite(number) || number <= 0)
        throw badField(name, "must be a finite number above zero");
    return number;
}

}  // namespace sketchserver
