#include "platform/graphics/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cstring>

// PNG through libpng. libpng reports errors by longjmp to the setjmp in
// readPng, so readPng and the callbacks below it hold no object with a
// destructor: what must outlive an error (the pixels, the libpng structures)
// belongs to decodePng, which calls readPng.

namespace ui {

namespace {

// When it has decoded the last row, libpng inflates what is left of the image
// data to check that the stream ends there. An encoder leaves a few bytes; a
// hostile file can leave megabytes, each inflating to up to a kilobyte of
// nothing. So from the start of the last row on, only the row's own bytes and
// this much more image data are read.
constexpr std::size_t kImageDataAfterTheRows = 64 * 1024;

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
    // Where the last IDAT chunk ends.
    std::size_t imageDataEnd;
    // Whether the last row is being read, and how many more IDAT bytes may be.
    bool onTheLastRow;
    std::size_t imageDataAllowed;
};

// Where the chunk list, walked from the signature, has its last IDAT end (0
// if it has none). A length that runs past the bytes ends the walk.
std::size_t endOfImageData(const unsigned char* data, std::size_t size) {
    std::size_t end = 0;
    for (std::size_t at = 8; size - at >= 12;) {
        const std::size_t length = static_cast<std::size_t>(png_get_uint_32(data + at));
        if (length > size - at - 12) break;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) end = at + 12 + length;
        at += 12 + length;
    }
    return end;
}

void readBytes(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "truncated");
    if (source->onTheLastRow && source->at < source->imageDataEnd) {
        const std::size_t imageData = std::min(length, source->imageDataEnd - source->at);
        if (imageData > source->imageDataAllowed) png_error(png, "image data past the rows");
        source->imageDataAllowed -= imageData;
    }
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// Silent: a refused picture is an ordinary outcome.
[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Reads the picture into `pixels` as 8-bit RGBA bytes. False on any error of
// libpng's, a picture over the limits (refused from IHDR, before `pixels` is
// sized), one whose image data goes on past the rows, or one that does not
// end with a whole IEND.
bool readPng(png_structp png, png_infop info, Source* source, const PictureLimits* limits,
             std::vector<std::uint32_t>* pixels, int* width, int* height) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_user_limits(png, static_cast<png_uint_32>(limits->maxSide), static_cast<png_uint_32>(limits->maxSide));
    // Only IHDR, PLTE, tRNS, IDAT and IEND are read; every other chunk,
    // known to libpng or not, is skipped after its CRC check, so text, colour
    // profiles and the like are never inflated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(png, source, readBytes);

    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    if (!png_get_IHDR(png, info, &w, &h, &bitDepth, &colorType, &interlace, nullptr, nullptr)) return false;
    if (!pictureSizeAllowed(w, h, *limits)) return false;
    // A row as stored, before the transformations below.
    source->imageDataAllowed = png_get_rowbytes(png, info) + 1 + kImageDataAfterTheRows;

    // To 8-bit RGBA, as stb_image gave it before: palettes and low bit depths
    // expanded, tRNS made alpha, 16 bits cut to their high byte, grey spread
    // to RGB, opaque alpha added. No gamma or colour-profile correction.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
        png_get_rowbytes(png, info) != static_cast<std::size_t>(w) * 4)
        return false;

    pixels->resize(static_cast<std::size_t>(w) * h);
    auto* rows = reinterpret_cast<png_bytep>(pixels->data());
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y) {
            // In the last pass, libpng takes every row of the picture, and
            // ends the image data in the last.
            source->onTheLastRow = pass == passes - 1 && y == h - 1;
            png_read_row(png, rows + static_cast<std::size_t>(y) * w * 4, nullptr);
        }
    png_read_end(png, nullptr);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

}  // namespace

std::optional<DecodedPicture> decodePng(std::string_view bytes, const PictureLimits& limits) {
    if (pictureFormatOf(bytes) != PictureFormat::Png) return std::nullopt;
    ReadStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!structs.png) return std::nullopt;
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info) return std::nullopt;

    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    Source source{data, bytes.size(), 0, endOfImageData(data, bytes.size()), false, 0};
    DecodedPicture picture;
    if (!readPng(structs.png, structs.info, &source, &limits, &picture.pixels, &picture.width, &picture.height))
        return std::nullopt;

    // RGBA bytes to premultiplied ARGB words, in place, rounding to nearest.
    // Opaque and clear pixels, most of a picture's, need no arithmetic.
    for (auto& pixel : picture.pixels) {
        unsigned char rgba[4];
        std::memcpy(rgba, &pixel, 4);
        const std::uint32_t a = rgba[3];
        const std::uint32_t r = rgba[0], g = rgba[1], b = rgba[2];
        if (a == 255) {
            pixel = 0xff000000u | (r << 16) | (g << 8) | b;
            continue;
        }
        picture.opaque = false;
        pixel = a == 0 ? 0 : (a << 24) | ((r * a + 127) / 255 << 16) | ((g * a + 127) / 255 << 8) | (b * a + 127) / 255;
    }
    return picture;
}

}  // namespace ui
