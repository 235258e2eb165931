#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/net/HttpClient.h"

namespace ui {

class Url;

// All bytes found at `url`, blocking; call it off the interface thread.
// http, https and file addresses are read with HttpClient; a relative
// reference names a file inside the main bundle (one that would leave the
// bundle's folder reads nothing). Absent when nothing can be read, for any
// other scheme, or when there are more than `cap` bytes.
std::optional<std::string> dataWithContentsOfUrl(const Url& url, std::size_t cap = HttpClient::kPictureCap);

}  // namespace ui
