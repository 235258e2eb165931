/*
 * Turns premultiplied ARGB pixels into a PNG held in a string, and can write that string to a
 * file. encodePng owns the buffers and the libpng structures and picks RGB or RGBA; writePng then
 * drives libpng, converting each row into one reused buffer while the write callback appends the
 * encoded bytes. A libpng error jumps back into writePng, which returns false, and encodePng then
 * returns an empty string.
 */
#include "platform/graphics/PngEncoder.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

// libpng reports errors by longjmp to the setjmp in writePng, so writePng and
// the callbacks below it hold no object with a destructor: the output, the
// row buffer and the libpng structures belong to encodePng.

namespace ui {

namespace {

// An append that runs out of memory becomes a libpng error, so it ends as the library's own
// failures do: writePng returns false.
void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

// The output is a string, so nothing needs flushing. Given a null callback, libpng would use its
// own, which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Stops at the first pixel that is not fully opaque; an opaque picture that lacks the flag costs a
// whole pass.
bool everyAlphaFull(const PngPixels& pixels) {
    for (int y = 0; y < pixels.height; ++y) {
        const unsigned char* row = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        for (int x = 0; x < pixels.width; ++x) {
            std::uint32_t pixel;
            // Copying the bytes out asks no alignment of the rows, and the shift then finds alpha
            // in either byte order.
            std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
            if (pixel >> 24 != 0xff) return false;
        }
    }
    return true;
}

// Row `y` as PNG samples: RGB, or RGBA unpremultiplied, rounding and
// truncating to a byte as Cairo's writer does. The two loops are apart so
// that the opaque one, a screenshot's, runs without a test per pixel.
void convertRow(const PngPixels& pixels, int y, bool rgb, unsigned char* row) {
    const unsigned char* source = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
    if (rgb) {
        for (int x = 0; x < pixels.width; ++x, source += 4, row += 3) {
            std::uint32_t pixel;
            std::memcpy(&pixel, source, 4);
            row[0] = static_cast<unsigned char>(pixel >> 16);
            row[1] = static_cast<unsigned char>(pixel >> 8);
            row[2] = static_cast<unsigned char>(pixel);
        }
        return;
    }
    for (int x = 0; x < pixels.width; ++x, source += 4, row += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, source, 4);
        const std::uint32_t alpha = pixel >> 24;
        // Alpha is the divisor below, so a clear pixel is written as four zeros instead.
        if (alpha == 0) {
            std::memset(row, 0, 4);
            continue;
        }
        // Half of alpha is added to round to nearest: a stored 64 under alpha 128 gives (16320 +
        // 64) / 128 = 128.
        row[0] = static_cast<unsigned char>((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
        row[1] = static_cast<unsigned char>((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
        row[2] = static_cast<unsigned char>(((pixel & 0xff) * 255 + alpha / 2) / alpha);
        row[3] = static_cast<unsigned char>(alpha);
    }
}

bool writePng(png_structp png, png_infop info, const PngPixels* pixels, bool rgb, unsigned char* row,
              std::string* out) {
    // An error comes back here with part of a file perhaps already in `out`; encodePng discards
    // it.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels->width), static_cast<png_uint_32>(pixels->height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 white{};
    white.red = white.green = white.blue = white.gray = 0xff;
    png_set_bKGD(png, info, &white);
    png_write_info(png, info);
    for (int y = 0; y < pixels->height; ++y) {
        convertRow(*pixels, y, rgb, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, &info); }
};

}  // namespace

std::string encodePng(const PngPixels& pixels) {
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0) return {};
    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!structs.png) return {};
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info) return {};
    const bool rgb = pixels.opaque || everyAlphaFull(pixels);
    // Four bytes a pixel hold a row of either kind; RGB leaves the last quarter unused.
    std::vector<unsigned char> row(static_cast<std::size_t>(pixels.width) * 4);
    std::string out;
    if (!writePng(structs.png, structs.info, &pixels, rgb, row.data(), &out)) return {};
    return out;
}

bool writePngFile(const std::filesystem::path& path, const PngPixels& pixels) {
    // Encoding comes before the file is opened and truncated, so a failed encoding leaves an
    // existing file as it was.
    const std::string png = encodePng(pixels);
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

}  // namespace ui
