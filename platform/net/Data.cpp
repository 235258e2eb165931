/*
 * Reads all of a URL's bytes, choosing the reader by the address: relative references go to the
 * bundle, http, https and file to HttpClient, and other schemes yield nothing. Both readers get
 * the same cap.
 */
#include "platform/net/Data.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Bundle.h"
#include "platform/net/Url.h"

namespace ui {

namespace {

std::optional<std::string> readBundleFile(const std::string& relativePath, std::size_t cap) {
    // A decoded %00 could cut the path short in calls that take C strings.
    if (relativePath.find('\0') != std::string::npos) return std::nullopt;
    const auto path = Bundle::mainBundle().pathForResource(relativePath);
    if (!path) return std::nullopt;
    std::error_code error;
    const auto size = std::filesystem::file_size(*path, error);
    if (error || size > cap) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The size is checked again because the file may have grown since it was measured.
    if (in.bad() || bytes.size() > cap) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> dataWithContentsOfUrl(const Url& url, std::size_t cap) {
    if (url.isRelative()) return readBundleFile(url.relativePath(), cap);
    const auto& scheme = url.scheme();
    if (scheme == "http" || scheme == "https" || scheme == "file") return HttpClient::get(url.absoluteString(), cap);
    return std::nullopt;
}

}  // namespace ui
