#pragma once

// Picture files made at test time: PNGs written byte by byte here (so the
// decoder's libpng is checked against an encoder of its own), JPEGs through
// libjpeg's encoder, and helpers to damage them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test::pictures {

void putBig32(std::string& out, std::uint32_t v);
void putLittle(std::string& out, std::uint32_t v, int bytes);
std::uint32_t crc32(const std::string& bytes);
// Appends a chunk: length, type, data and the CRC of type and data.
void putChunk(std::string& png, const std::string& type, const std::string& data);
// A zlib stream of stored (uncompressed) blocks.
std::string zlibStored(const std::string& raw);

// PNG colour types.
enum ColorType { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };
// Samples a pixel of the colour type has (a palette index is one).
int channelsOf(int colorType);

struct PngShape {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = Rgba;
    bool interlaced = false;
    std::string plte;  // PLTE data, written when not empty
    std::string trns;  // tRNS data, written when not empty
};

// A PNG whose pixel (x, y) has the samples `samples(x, y)` (as many as the
// colour type has channels, each below 2^bitDepth), filter 0 on every row,
// Adam7 when `interlaced`.
std::string pngFile(const PngShape& shape, const std::function<std::vector<unsigned>(int x, int y)>& samples);
// An 8-bit RGBA PNG; `rgba` gives each pixel's (r, g, b, a) bytes.
std::string makePng(int width, int height, const std::function<std::array<unsigned char, 4>(int, int)>& rgba);
// A whole black PNG of 1-bit grey, small for its size (an eighth of a byte a
// pixel).
std::string blackPng(int width, int height);
// Only the signature and an IHDR declaring this size (8-bit RGBA).
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height);

// Where a PNG's chunk of this type starts (its length field), or npos.
std::size_t findChunk(const std::string& png, const std::string& type, std::size_t from = 8);

// Premultiplied ARGB, as Image keeps its pixels, from straight RGBA.
std::uint32_t premultipliedFromRgba(unsigned r, unsigned g, unsigned b, unsigned a);

enum class JpegKind { Baseline, Progressive, Grey, AdobeCmyk };

// A JPEG of the given kind at quality 100 through libjpeg; `rgb` gives each
// pixel's colour (for Grey, its red), and for AdobeCmyk the colour is stored
// as Adobe's inverted CMYK, black taking the darkest part.
std::string jpegFile(JpegKind kind, int width, int height,
                     const std::function<std::array<unsigned char, 3>(int, int)>& rgb);
// A greyscale progressive JPEG of 16 x 16 whose scans code each of the 63 AC
// coefficients alone, first with `bits` low bits dropped and then one bit a
// scan: 1 + 63 * (bits + 1) scans, all valid.
std::string progressiveJpegOfManyScans(int bits);

// Where a JPEG's first marker segment with this marker (0xc4 for DHT, 0xc0
// for SOF0, ...) starts (its 0xff byte), or npos.
std::size_t findJpegSegment(const std::string& jpeg, unsigned char marker);

}  // namespace test::pictures
