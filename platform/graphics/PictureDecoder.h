#pragma once

// Picture decoding for Image::imageWithData, apart from Cairo and the rest of
// the toolkit, so that a fuzzer or a test can call it alone.
//
// Only PNG (libpng) and JPEG (libjpeg-turbo) are decoded; anything else is
// refused by its first bytes before any decoder sees it. Both decoders read
// the declared size from the header and refuse a picture over the limits
// before any pixel memory is allocated, and turn every error and every
// warning of their library into a refusal.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ui {

enum class PictureFormat { Unknown, Png, Jpeg };

// The format the bytes' signature names: PNG's eight bytes, or JPEG's SOI
// marker followed by another marker.
PictureFormat pictureFormatOf(std::string_view bytes);

struct PictureLimits {
    int maxSide;
    std::int64_t maxPixels;
};

// Premultiplied 32-bit ARGB pixels in native byte order, row after row, as
// Image keeps them.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    bool opaque = true;
    std::vector<std::uint32_t> pixels;
};

// Absent for bytes that are neither PNG nor JPEG, that do not decode whole, or
// that declare a picture over `limits`.
std::optional<DecodedPicture> decodePicture(std::string_view bytes, const PictureLimits& limits);

// Whether a declared size is within the limits.
inline bool pictureSizeAllowed(std::uint64_t width, std::uint64_t height, const PictureLimits& limits) {
    return width > 0 && height > 0 && width <= static_cast<std::uint64_t>(limits.maxSide) &&
           height <= static_cast<std::uint64_t>(limits.maxSide) &&
           width * height <= static_cast<std::uint64_t>(limits.maxPixels);
}

}  // namespace ui
