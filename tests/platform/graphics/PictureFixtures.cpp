/*
 * Builds PNG and JPEG files in memory for the picture tests. PNGs are assembled by hand: samples
 * from a callback become packed scanlines, the scanlines go into an uncompressed zlib stream, and
 * that stream is wrapped in chunks with a correct CRC, so a test can break one thing and leave the
 * rest valid. JPEGs go through libjpeg, with an optional scan script. The two find functions walk
 * finished files and return offsets at which tests cut or patch them.
 */
#include "PictureFixtures.h"

#include <algorithm>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace test::pictures {

void putBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// Least significant byte first: 70 in 4 bytes is 46 00 00 00. `bytes` may be at most 4, as a
// larger count would shift a 32-bit value by 32 or more.
void putLittle(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // reflected polynomial is applied only when the bit shifted out is 1.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    // The loop variable is unsigned so that bytes from 0x80 up are not sign-extended into the
    // upper bits of the table index.
    for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// The CRC covers type and data but not the length. `type` must be exactly four characters, since
// the length counts only `data` and readers find the data by that fixed size.
void putChunk(std::string& png, const std::string& type, const std::string& data) {
    putBig32(png, static_cast<std::uint32_t>(data.size()));
    std::string typed = type + data;
    png += typed;
    putBig32(png, crc32(typed));
}

// Stored blocks keep the input bytes unchanged at predictable offsets: the first one lies at 2 + 5
// = 7, after the zlib header and the first block's header. Tests that patch image data count on
// this.
std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // The body runs once even for empty input, because a deflate stream needs a final block.
    // 101040 bytes become blocks of 65535 and 35505, with only the second marked last.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        putLittle(out, static_cast<std::uint32_t>(length), 2);
        // A stored block repeats its length as a one's complement, which inflaters compare with
        // the first copy.
        putLittle(out, static_cast<std::uint32_t>(~length & 0xffff), 2);
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums below 65521, so
    // they fit the two 16-bit halves joined below.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

int channelsOf(int colorType) {
    switch (colorType) {
        case Grey: return 1;
        case Rgb: return 3;
        case Palette: return 1;
        case GreyAlpha: return 2;
        case Rgba: return 4;
    }
    throw std::invalid_argument("colour type");
}

namespace {

// One scanline of the pixels x = x0, x0 + dx, ... of row y, after its filter
// byte (0), samples packed most significant bit first.
void appendRow(std::string& raw, const PngShape& shape, int y, int x0, int dx,
               const std::function<std::vector<unsigned>(int, int)>& samples) {
    raw.push_back(0);
    const int channels = channelsOf(shape.colorType);
    unsigned accumulator = 0;
    int bits = 0;
    for (int x = x0; x < shape.width; x += dx) {
        const auto values = samples(x, y);
        if (static_cast<int>(values.size()) != channels) throw std::invalid_argument("sample count");
        for (unsigned value : values) {
            if (shape.bitDepth == 16) {
                raw.push_back(static_cast<char>(value >> 8));
                raw.push_back(static_cast<char>(value & 0xff));
            } else if (shape.bitDepth == 8) {
                raw.push_back(static_cast<char>(value));
            } else {
                // Depths 1, 2 and 4 divide 8, so `bits` reaches exactly 8 and no sample straddles
                // two bytes. The value must fit the depth, or its high bits would spill into the
                // samples before it.
                accumulator = (accumulator << shape.bitDepth) | value;
                bits += shape.bitDepth;
                if (bits == 8) {
                    raw.push_back(static_cast<char>(accumulator));
                    accumulator = 0;
                    bits = 0;
                }
            }
        }
    }
    // Each row starts on a byte boundary. With 13 one-bit pixels, 5 bits remain after the first
    // byte and move up by 3, leaving zeros as padding.
    if (bits > 0) raw.push_back(static_cast<char>(accumulator << (8 - bits)));
}

}  // namespace

std::string pngFile(const PngShape& shape, const std::function<std::vector<unsigned>(int x, int y)>& samples) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig32(header, static_cast<std::uint32_t>(shape.width));
    putBig32(header, static_cast<std::uint32_t>(shape.height));
    header.push_back(static_cast<char>(shape.bitDepth));
    header.push_back(static_cast<char>(shape.colorType));
    // The explicit length is needed because a plain literal would end at its first zero byte.
    header += std::string("\x00\x00", 2);  // deflate, adaptive filtering
    header.push_back(shape.interlaced ? 1 : 0);
    putChunk(png, "IHDR", header);
    // PNG requires PLTE before tRNS and both before IDAT. An empty string leaves its chunk out,
    // which also lets a test make a palette picture without a palette.
    if (!shape.plte.empty()) putChunk(png, "PLTE", shape.plte);
    if (!shape.trns.empty()) putChunk(png, "tRNS", shape.trns);

    std::string raw;
    if (!shape.interlaced) {
        for (int y = 0; y < shape.height; ++y) appendRow(raw, shape, y, 0, 1, samples);
    } else {
        // Adam7: the seven passes' starts and steps; a pass with no pixel is
        // left out whole.
        static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : kPasses) {
            // Without the width check, a pass starting right of the picture would still add a
            // filter byte per row and shift all later data. A 3 x 2 picture keeps only the passes
            // starting at (0,0), (2,0), (1,0) and (0,1).
            if (pass[0] >= shape.width || pass[1] >= shape.height) continue;
            for (int y = pass[1]; y < shape.height; y += pass[3]) appendRow(raw, shape, y, pass[0], pass[2], samples);
        }
    }
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", "");
    return png;
}

// The other fields keep PngShape's defaults, which must describe a four-channel picture, or
// appendRow throws on the sample count.
std::string makePng(int width, int height, const std::function<std::array<unsigned char, 4>(int, int)>& rgba) {
    PngShape shape;
    shape.width = width;
    shape.height = height;
    return pngFile(shape, [&](int x, int y) {
        const auto p = rgba(x, y);
        return std::vector<unsigned>{p[0], p[1], p[2], p[3]};
    });
}

std::string blackPng(int width, int height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig32(header, static_cast<std::uint32_t>(width));
    putBig32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x01\x00\x00\x00\x00", 5);  // 1-bit grey
    putChunk(png, "IHDR", header);
    // One filter byte plus the pixels rounded up to whole bytes: width 13 gives 1 + 2 = 3. Zero
    // serves as both filter type and black, so one zero-filled string holds all rows.
    const std::size_t rowBytes = 1 + (static_cast<std::size_t>(width) + 7) / 8;
    putChunk(png, "IDAT", zlibStored(std::string(rowBytes * static_cast<std::size_t>(height), '\0')));
    putChunk(png, "IEND", "");
    return png;
}

std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    putChunk(png, "IHDR", header);
    return png;
}

// Returns the offset of the chunk's length field, so its type is at +4 and its data at +8, or npos
// if absent. `from` must be a chunk boundary, past the 8-byte signature. CRCs are not checked.
std::size_t findChunk(const std::string& png, const std::string& type, std::size_t from) {
    std::size_t at = from;
    while (at + 8 <= png.size()) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (png.compare(at + 4, 4, type) == 0) return at;
        // The 12 bytes are length, type and CRC. A length reaching past the end stops the loop.
        at += 12 + static_cast<std::size_t>(length);
    }
    return std::string::npos;
}

// Adding 127 rounds to nearest: 99 at alpha 200 gives 19927 / 255 = 78, where plain truncation
// gives 77. Alpha ends up in the top byte, then red, green and blue.
std::uint32_t premultipliedFromRgba(unsigned r, unsigned g, unsigned b, unsigned a) {
    return a << 24 | ((r * a + 127) / 255) << 16 | ((g * a + 127) / 255) << 8 | ((b * a + 127) / 255);
}

namespace {

// Encodes through libjpeg, whose standard error handler ends the test
// program on an error: a fixture that cannot be made is a broken test.
std::string encodeJpeg(JpegKind kind, int width, int height,
                       const std::function<std::array<unsigned char, 3>(int, int)>& rgb,
                       const std::vector<jpeg_scan_info>& scans = {}) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and may replace it as it grows. The
    // caller has to free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    int components = 3;
    switch (kind) {
        case JpegKind::Baseline:
        case JpegKind::Progressive: cinfo.in_color_space = JCS_RGB; break;
        case JpegKind::Grey:
            cinfo.in_color_space = JCS_GRAYSCALE;
            components = 1;
            break;
        case JpegKind::AdobeCmyk:
            cinfo.in_color_space = JCS_CMYK;
            components = 4;
            break;
    }
    cinfo.input_components = components;
    jpeg_set_defaults(&cinfo);  // for CMYK, writes Adobe's marker and stores the inks as given
    // The defaults depend on the input colour space set above and overwrite earlier settings, so
    // quality, progression and scans have to come after them.
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
    if (!scans.empty()) {
        // libjpeg keeps this pointer rather than a copy, so `scans` must outlive the compression.
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto c = rgb(x, y);
            unsigned char* out = row.data() + static_cast<std::size_t>(x) * components;
            if (components == 1) {
                out[0] = c[0];
            } else if (components == 3) {
                out[0] = c[0], out[1] = c[1], out[2] = c[2];
            } else {
                // Inverted inks: each stored value is what is left of the
                // paper, black taking the darkest part.
                const unsigned k = std::max({c[0], c[1], c[2]});
                // For (230, 20, 40), k is 230 and the inks are 255, 22 and 44; multiplying back by
                // 230 / 255 gives 230, 20 and 40 after rounding. Black has k = 0 and must skip the
                // division.
                for (int i = 0; i < 3; ++i) out[i] = k == 0 ? 0 : static_cast<unsigned char>((c[i] * 255 + k / 2) / k);
                out[3] = static_cast<unsigned char>(k);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and size are final only after jpeg_finish_compress, and the bytes must be copied
    // before the free below.
    std::string jpeg(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return jpeg;
}

}  // namespace

std::string jpegFile(JpegKind kind, int width, int height,
                     const std::function<std::array<unsigned char, 3>(int, int)>& rgb) {
    return encodeJpeg(kind, width, height, rgb);
}

// Makes 1 + 63 * (bits + 1) scans: one for DC, then for each AC coefficient a first scan that
// withholds the low `bits` bits and one refinement for each of them. With bits = 2 the refinements
// go from 2 to 1 and from 1 to 0.
std::string progressiveJpegOfManyScans(int bits) {
    std::vector<jpeg_scan_info> scans;
    scans.push_back({1, {0}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) {
        scans.push_back({1, {0}, k, k, 0, bits});
        for (int ah = bits; ah > 0; --ah) scans.push_back({1, {0}, k, k, ah, ah - 1});
    }
    return encodeJpeg(
        JpegKind::Grey, 16, 16,
        [](int x, int y) {
            // The largest value is 15 * 13 + 15 * 3 = 240, so the cast loses nothing.
            const auto v = static_cast<unsigned char>(x * 13 + y * 3);
            return std::array<unsigned char, 3>{v, v, v};
        },
        scans);
}

// Returns the offset of the segment's 0xff byte, with its length at +2 and its payload at +4, or
// npos.
std::size_t findJpegSegment(const std::string& jpeg, unsigned char marker) {
    // Marker segments follow SOI one after the other up to the first scan.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xff) {
        const auto code = static_cast<unsigned char>(jpeg[at + 1]);
        // Compared before the SOS check so that the first scan header can itself be searched for.
        if (code == marker) return at;
        if (code == 0xda) break;  // SOS: entropy-coded data follows
        const std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8 |
                                   static_cast<unsigned char>(jpeg[at + 3]);
        // The stored length counts its own two bytes but not the two of the marker.
        at += 2 + length;
    }
    return std::string::npos;
}

}  // namespace test::pictures
