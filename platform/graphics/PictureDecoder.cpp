#include "platform/graphics/PictureDecoder.h"

#include <new>

#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/PngDecoder.h"

namespace ui {

PictureFormat pictureFormatOf(std::string_view bytes) {
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return PictureFormat::Png;
    // SOI, then the first marker of the header (APPn, DQT, SOF...).
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
        static_cast<unsigned char>(bytes[1]) == 0xd8 && static_cast<unsigned char>(bytes[2]) == 0xff)
        return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

std::optional<DecodedPicture> decodePicture(std::string_view bytes, const PictureLimits& limits) {
    try {
        switch (pictureFormatOf(bytes)) {
            case PictureFormat::Png: return decodePng(bytes, limits);
            case PictureFormat::Jpeg: return decodeJpeg(bytes, limits);
            case PictureFormat::Unknown: return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        // A picture within the limits that this machine cannot hold now.
    }
    return std::nullopt;
}

}  // namespace ui
