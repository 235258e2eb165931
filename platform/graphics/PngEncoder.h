#pragma once

// Screenshots as PNG files, written fast: straight from premultiplied 32-bit
// ARGB pixels (native byte order, as Cairo's image surfaces keep them)
// through libpng, at zlib's level 1 and without row filters. On the tour's
// screens that takes about a fifth of the time of Cairo's own writer (zlib's
// default level, adaptive filters) for 2 to 50 % more bytes; unfiltered rows
// came out smaller than filtered ones at this level, as a screen of flat
// colours deflates well as it is. Pictures whose bytes must be reproduced
// (Image::pngData) keep Cairo's writer.

#include <cstddef>
#include <filesystem>
#include <string>

namespace ui {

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
std::string encodePng(const PngPixels& pixels);

// encodePng written to `path`; false when encoding or writing fails.
bool writePngFile(const std::filesystem::path& path, const PngPixels& pixels);

}  // namespace ui
