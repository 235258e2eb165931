#pragma once

#include "platform/graphics/PictureDecoder.h"

namespace ui {

// A baseline or progressive JPEG in grey, YCbCr, RGB, CMYK or YCCK, as opaque
// ARGB. Absent for bytes without JPEG's signature, any error or warning of
// the decoder's (a truncated file among them), another colour space, more
// scans than its size allows (500 at most, 50 at the largest size `limits`
// allow), or a picture over `limits`.
std::optional<DecodedPicture> decodeJpeg(std::string_view bytes, const PictureLimits& limits);

}  // namespace ui
