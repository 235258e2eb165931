#include "platform/graphics/PngEncoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// libpng reports errors by longjmp to the setjmp in writePng, so writePng and
// the callbacks below it hold no object with a destructor: the output, the
// row buffer, the deflated image data and the libpng structures belong to
// encodePng.
//
// Small goes through libpng's own rows, as Cairo's writer does. Fast deflates
// the image data itself, in horizontal strips at once, one thread a strip:
// each strip is raw deflate blocks that end on a byte boundary (a sync flush;
// the last strip finishes the stream), so the strips joined are one zlib
// stream, and adler32_combine joins their checksums. A strip starts with an
// empty window, which costs a few bytes.

namespace ui {

namespace {

void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

bool everyAlphaFull(const PngPixels& pixels) {
    for (int y = 0; y < pixels.height; ++y) {
        const unsigned char* row = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        for (int x = 0; x < pixels.width; ++x) {
            std::uint32_t pixel;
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
        if (alpha == 0) {
            std::memset(row, 0, 4);
            continue;
        }
        row[0] = static_cast<unsigned char>((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
        row[1] = static_cast<unsigned char>((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
        row[2] = static_cast<unsigned char>(((pixel & 0xff) * 255 + alpha / 2) / alpha);
        row[3] = static_cast<unsigned char>(alpha);
    }
}

// Rows of strips of at least this many, so a thread has work worth starting.
constexpr int kRowsPerStripAtLeast = 128;
constexpr unsigned kMostStrips = 4;

struct DeflatedStrip {
    std::string bytes;
    uLong adler = 1;   // of the scanlines
    uLong length = 0;  // scanline bytes
    bool ok = false;
};

// A deflate stream, ended when this goes.
struct Deflater {
    z_stream stream{};
    bool begun = false;
    ~Deflater() {
        if (begun) deflateEnd(&stream);
    }
};

// Rows [begin, end) as PNG scanlines (filter byte 0, then the samples),
// raw-deflated at level 1 up to a sync flush, or to the stream's end for the
// last strip. Not ok when zlib fails or memory runs out.
DeflatedStrip deflateStrip(const PngPixels& pixels, bool rgb, int begin, int end, bool last) noexcept {
    DeflatedStrip strip;
    try {
        Deflater deflater;
        z_stream& stream = deflater.stream;
        deflater.begun = deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (!deflater.begun) return strip;
        const std::size_t scanline = 1 + static_cast<std::size_t>(pixels.width) * (rgb ? 3 : 4);
        std::vector<unsigned char> row(scanline, 0);
        strip.length = static_cast<uLong>(scanline * static_cast<std::size_t>(end - begin));
        // Room for the worst case, left uninitialised: a screen deflates to a
        // small part of it, and only the pages written are ever touched.
        const uLong room = deflateBound(&stream, strip.length) + 16;
        const std::unique_ptr<Bytef[]> out(new Bytef[room]);
        stream.next_out = out.get();
        stream.avail_out = static_cast<uInt>(room);
        bool ok = true;
        for (int y = begin; y < end && ok; ++y) {
            convertRow(pixels, y, rgb, row.data() + 1);
            strip.adler = adler32(strip.adler, row.data(), static_cast<uInt>(scanline));
            stream.next_in = row.data();
            stream.avail_in = static_cast<uInt>(scanline);
            const int flush = y + 1 < end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
            const int status = deflate(&stream, flush);
            ok = stream.avail_in == 0 && (flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK);
        }
        strip.bytes.assign(reinterpret_cast<const char*>(out.get()), room - stream.avail_out);
        strip.ok = ok;
    } catch (const std::bad_alloc&) {
        strip.ok = false;
    }
    return strip;
}

// The image data of Fast as one zlib stream: its header, the strips, deflated
// at once, and the checksum of them all. Empty when any strip fails. A strip
// whose thread cannot be started is deflated on this one.
std::string deflateInStrips(const PngPixels& pixels, bool rgb) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count = std::clamp<unsigned>(static_cast<unsigned>(pixels.height / kRowsPerStripAtLeast), 1u,
                                                std::min(threads, kMostStrips));
    std::vector<DeflatedStrip> strips(count);
    const auto rowOf = [&](unsigned strip) { return static_cast<int>(pixels.height * std::uint64_t{strip} / count); };
    const auto deflateOne = [&](unsigned i) {
        strips[i] = deflateStrip(pixels, rgb, rowOf(i), rowOf(i + 1), i + 1 == count);
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned i = 1; i < count; ++i) {
            try {
                helpers.emplace_back(deflateOne, i);
            } catch (const std::system_error&) {
                deflateOne(i);
            }
        }
        deflateOne(0);
    }
    // CMF: deflate with a 32 KiB window; FLG: the fastest level, and the
    // check bits that make the pair a multiple of 31.
    std::string stream{'\x78', '\x01'};
    uLong adler = 1;
    for (const auto& strip : strips) {
        if (!strip.ok) return {};
        stream += strip.bytes;
        adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.length));
    }
    for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<char>((adler >> shift) & 0xff));
    return stream;
}

// The calls and their order are Cairo's, so that Small gives its bytes. With
// `imageData` (Fast), that is written as the IDAT chunk instead of rows.
bool writePng(png_structp png, png_infop info, const PngPixels* pixels, bool rgb, const std::string* imageData,
              unsigned char* row, std::string* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels->width), static_cast<png_uint_32>(pixels->height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 white{};
    white.red = white.green = white.blue = white.gray = 0xff;
    png_set_bKGD(png, info, &white);
    png_write_info(png, info);
    if (imageData) {
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"),
                        reinterpret_cast<png_const_bytep>(imageData->data()), imageData->size());
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
        return true;
    }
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

std::string encodePng(const PngPixels& pixels, PngCompression compression) {
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0) return {};
    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!structs.png) return {};
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info) return {};
    const bool rgb = pixels.opaque || everyAlphaFull(pixels);
    std::string imageData;
    if (compression == PngCompression::Fast) {
        imageData = deflateInStrips(pixels, rgb);
        if (imageData.empty()) return {};
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(pixels.width) * 4);
    std::string out;
    if (!writePng(structs.png, structs.info, &pixels, rgb, compression == PngCompression::Fast ? &imageData : nullptr,
                  row.data(), &out))
        return {};
    return out;
}

bool writePngFile(const std::filesystem::path& path, const PngPixels& pixels, PngCompression compression) {
    const std::string png = encodePng(pixels, compression);
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

}  // namespace ui
