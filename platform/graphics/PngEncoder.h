#pragma once

// PNG files from premultiplied 32-bit ARGB pixels (native byte order, as
// Cairo's image surfaces and Image keep them), through libpng.

#include <cstddef>
#include <filesystem>
#include <string>

namespace ui {

enum class PngCompression {
    // zlib's default level and libpng's adaptive filters, the bytes exactly as
    // cairo_surface_write_to_png writes them, so that files reproduced byte
    // for byte (the sample pictures) keep their bytes. About 35 ms for a
    // screen of 750 x 1334 pixels.
    Small,
    // zlib's level 1 and no filter, for screenshots, deflated in up to four
    // horizontal strips at once on threads of their own: for the start
    // screen at scale 2 about 3 ms instead of 35, at a fifth more bytes. On
    // the tour's screens unfiltered rows came out 2 to 50 % larger than
    // Small and smaller than filtered ones at this level (a screen of flat
    // colours deflates well as it is).
    Fast,
};

// Rows of premultiplied ARGB pixels; `stride` is the number of bytes from
// one row to the next. An opaque picture's alpha bytes are not read.
struct PngPixels {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
    bool opaque = false;
};

// The pixels as a PNG file, unpremultiplied: 8-bit RGB when the pixels are
// opaque or every alpha is full, else 8-bit RGBA; with a white bKGD chunk,
// as Cairo writes. Empty when libpng fails.
std::string encodePng(const PngPixels& pixels, PngCompression compression);

// encodePng written to `path`; false when encoding or writing fails.
bool writePngFile(const std::filesystem::path& path, const PngPixels& pixels, PngCompression compression);

}  // namespace ui
