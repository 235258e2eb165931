#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sketchserver/FormFields.h"

namespace sketchserver {

// What an endpoint is given of one request: its form, the session token its
// cookie carries (if any), and the address it came from.
struct ServiceRequest {
    const FormFields& form;
    std::optional<std::string> sessionToken;
    std::string_view clientAddress;
};

}  // namespace sketchserver
