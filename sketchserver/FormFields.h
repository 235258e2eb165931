#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sketchserver {

// The fields of a form body (application/x-www-form-urlencoded): name=value
// pairs joined by '&', '+' for a space and %XX for any byte. Every read
// checks the field and throws RequestFailure (400, naming the field) when it
// is missing or not of its kind.
class FormFields {
public:
    // Refuses a form with a malformed %-escape, a field named twice, or bytes
    // that are not UTF-8 in any name or value.
    explicit FormFields(std::string_view body);

    // A record id: decimal digits for 1 to 2^63 - 1.
    std::int64_t id(const char* name) const;
    // Decimal digits for min to max; nothing when the field is not given.
    std::optional<std::int64_t> optionalWhole(const char* name, std::int64_t min, std::int64_t max) const;
    // UTF-8 text of minBytes to maxBytes bytes.
    const std::string& text(const char* name, std::size_t minBytes, std::size_t maxBytes) const;
    // A finite number above zero, such as "3.0".
    double positiveNumber(const char* name) const;
    // The field as it came, UTF-8.
    const std::string& value(const char* name) const;

private:
    std::map<std::string, std::string, std::less<>> fields_;
};

}  // namespace sketchserver
