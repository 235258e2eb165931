#pragma once

#include "platform/graphics/PictureDecoder.h"

namespace ui {

// A PNG of any colour type, bit depth and interlacing, as premultiplied ARGB
// with 16-bit samples cut to their high byte and no gamma correction. Absent
// for bytes without PNG's signature, a file that does not decode whole
// through IEND (CRCs and the zlib checksum included), or one over `limits`.
std::optional<DecodedPicture> decodePng(std::string_view bytes, const PictureLimits& limits);

}  // namespace ui
