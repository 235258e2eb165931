// The picture decoder, at the scale of the bundle's @2x pictures, with the
// promises Image makes about what it decodes: only the formats it names, and
// within its size limits.

#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/graphics/Image.h"

namespace {

using namespace std::string_view_literals;

// Whether the bytes start as a PNG or JPEG file does, the only formats Image
// decodes; written apart from the decoder's own test, so one checks the
// other. A JPEG file starts with its start-of-image marker, FF D8, which like
// any JPEG marker may follow fill bytes (more FF).
bool isNamedFormat(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"sv)) return true;
    const auto marker = bytes.find_first_not_of('\xff');
    return marker != 0 && marker != std::string_view::npos && bytes[marker] == '\xd8';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::bytes(data, size);
    const auto image = ui::Image::imageWithData(bytes, 2);
    if (!image) return 0;
    if (!isNamedFormat(bytes)) fuzz::finding("bytes of a format Image does not take were decoded");
    const int width = image->pixelWidth(), height = image->pixelHeight();
    if (width <= 0 || height <= 0 || width > ui::Image::kMaxSide || height > ui::Image::kMaxSide ||
        static_cast<std::int64_t>(width) * height > ui::Image::kMaxPixels)
        fuzz::finding("a decoded picture is outside the size limits");
    if (image->pixels().size() != static_cast<std::size_t>(width) * height)
        fuzz::finding("a decoded picture's pixels do not match its size");
    return 0;
}
