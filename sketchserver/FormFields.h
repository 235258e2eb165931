#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <httplib.h>

namespace sketchserver {

// The fields of a form body (application/x-www-form-urlencoded). Every read
// checks the field and throws RequestFailure (400, naming the field) when it
// is missing or not of its kind.
class FormFields {
public:
    // Refuses a form that names a field twice or holds bytes that are not
    // UTF-8 in any name or value.
    explicit FormFields(const std::string& body);

    // A record id: decimal digits for 1 to 2^63 - 1.
    std::int64_t id(const char* name) const;
    // UTF-8 text of minBytes to maxBytes bytes.
    const std::string& text(const char* name, std::size_t minBytes, std::size_t maxBytes) const;
    // A finite number above zero, such as "3.0".
    double positiveNumber(const char* name) const;
    // The field as it came, UTF-8.
    const std::string& value(const char* name) const;

private:
    httplib::Params params_;
};

}  // namespace sketchserver
