// The picture decoder on hostile bytes and on every kind of PNG and JPEG it
// takes. Each hostile input must come back absent, without a crash.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PngDecoder.h"

namespace {

using namespace test::pictures;
using ui::Image;

std::string bytesOf(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A whole, valid file of each format stb_image used to decode by content.
// Each would decode there: they are refused for their format, not for damage.
std::string bmpFile() {
    std::string bmp = "BM";
    putLittle(bmp, 54 + 16, 4);
    putLittle(bmp, 0, 4);
    putLittle(bmp, 54, 4);
    putLittle(bmp, 40, 4);
    putLittle(bmp, 2, 4);   // width
    putLittle(bmp, 2, 4);   // height
    putLittle(bmp, 1, 2);   // planes
    putLittle(bmp, 24, 2);  // bits per pixel
    putLittle(bmp, 0, 4);   // no compression
    putLittle(bmp, 16, 4);
    putLittle(bmp, 2835, 4);
    putLittle(bmp, 2835, 4);
    putLittle(bmp, 0, 4);
    putLittle(bmp, 0, 4);
    for (int row = 0; row < 2; ++row) bmp += std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
    return bmp;
}

std::string gifFile() {
    return bytesOf({'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff,
                    0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
                    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b});
}

std::string tgaFile() {
    std::string tga = bytesOf({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // true colour, no palette
    putLittle(tga, 2, 2);                                              // width
    putLittle(tga, 2, 2);                                              // height
    tga += bytesOf({24, 0});
    tga += std::string(12, '\x7f');
    return tga;
}

std::string psdFile() {
    std::string psd = "8BPS";
    psd += bytesOf({0, 1, 0, 0, 0, 0, 0, 0});
    psd += bytesOf({0, 3});                           // channels
    putBig32(psd, 2);                                 // height
    putBig32(psd, 2);                                 // width
    psd += bytesOf({0, 8, 0, 3});                     // depth, RGB
    psd += std::string(12, '\0');                     // no mode data, resources or layers
    psd += bytesOf({0, 0});                           // raw
    psd += std::string(12, '\x40');
    return psd;
}

std::string hdrFile() { return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 2\n" + std::string(16, '\x80'); }

std::string picFile() {
    std::string pic = bytesOf({0x53, 0x80, 0xf6, 0x34});
    pic += std::string(84, '\0');
    pic += "PICT";
    pic += bytesOf({0, 2, 0, 2, 0x3f, 0x80, 0, 0, 0, 3, 0, 0});
    pic += bytesOf({0, 8, 0, 0xe0});  // the last channel packet: 8 bits, uncompressed, RGB
    pic += std::string(12, '\x20');
    return pic;
}

// The 16-bit PGM that over-read stb_image's heap buffer.
std::string pgm16() { return "P5\n3 16\n1400\n" + std::string(96, '\0'); }

// A valid PNG to damage: 16 x 16 RGBA.
std::string validPng() {
    return makePng(16, 16, [](int x, int y) -> std::array<unsigned char, 4> {
        return {static_cast<unsigned char>(x * 16), static_cast<unsigned char>(y * 16), 99, 200};
    });
}

std::string withByteFlipped(std::string bytes, std::size_t at) {
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x5a);
    return bytes;
}

// `png` with its IHDR data changed by `change`, CRC made right.
std::string withHeader(const std::string& png, const std::function<void(std::string&)>& change) {
    std::string header = png.substr(16, 13);
    change(header);
    std::string out = png.substr(0, 8);
    putChunk(out, "IHDR", header);
    return out + png.substr(8 + 25);
}

std::string withDeclaredSize(const std::string& png, std::uint32_t width, std::uint32_t height) {
    return withHeader(png, [&](std::string& header) {
        std::string size;
        putBig32(size, width);
        putBig32(size, height);
        header.replace(0, 8, size);
    });
}

// The IHDR byte at `offset` (8: bit depth, 9: colour type) set to `value`.
std::string withHeaderByte(const std::string& png, std::size_t offset, unsigned char value) {
    return withHeader(png, [&](std::string& header) { header.at(offset) = static_cast<char>(value); });
}

// The byte `at` of the first IDAT's data set to `value`, CRC made right, so
// only the zlib stream or the filtered rows are wrong.
std::string withImageDataByte(const std::string& png, std::size_t at, unsigned char value) {
    const std::size_t idat = findChunk(png, "IDAT");
    std::size_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(png[idat + i]);
    std::string data = png.substr(idat + 8, length);
    data.at(at) = static_cast<char>(value);
    std::string out = png.substr(0, idat);
    putChunk(out, "IDAT", data);
    return out + png.substr(idat + 12 + length);
}

std::string validJpeg(JpegKind kind = JpegKind::Baseline) {
    return jpegFile(kind, 16, 16, [](int x, int y) -> std::array<unsigned char, 3> {
        return {static_cast<unsigned char>(x * 16), static_cast<unsigned char>(y * 16), 99};
    });
}

// The first DHT segment of a baseline JPEG replaced by one whose sixteen
// code counts add up to 16 x 20 = 320, more than the 256 values a table
// holds. With `covered`, the segment is long enough for all 320 values, so
// only the sum is wrong; without, it keeps its old length.
std::string withHuffmanCountsPast256(const std::string& jpeg, bool covered) {
    const std::size_t at = findJpegSegment(jpeg, 0xc4);
    if (at == std::string::npos) return {};
    const std::size_t oldLength = static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8 |
                                  static_cast<unsigned char>(jpeg[at + 3]);
    std::string table;
    table.push_back(jpeg[at + 4]);  // the table's class and number
    table += std::string(16, static_cast<char>(20));
    std::string segment = "\xff\xc4";
    if (covered) {
        table += std::string(320, '\x01');
    } else {
        table += jpeg.substr(at + 4 + 17, oldLength - 2 - 17);
    }
    segment.push_back(static_cast<char>((table.size() + 2) >> 8));
    segment.push_back(static_cast<char>((table.size() + 2) & 0xff));
    return jpeg.substr(0, at) + segment + table + jpeg.substr(at + 2 + oldLength);
}

// The frame header (SOF0 or SOF2) of `jpeg` declaring this size.
std::string withJpegSize(std::string jpeg, unsigned width, unsigned height) {
    std::size_t at = findJpegSegment(jpeg, 0xc0);
    if (at == std::string::npos) at = findJpegSegment(jpeg, 0xc2);
    if (at == std::string::npos) return {};
    jpeg[at + 5] = static_cast<char>(height >> 8);
    jpeg[at + 6] = static_cast<char>(height & 0xff);
    jpeg[at + 7] = static_cast<char>(width >> 8);
    jpeg[at + 8] = static_cast<char>(width & 0xff);
    return jpeg;
}

struct HostileCase {
    std::string name;
    std::function<std::string()> bytes;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostilePictureTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePictureTest, IsRefused) {
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty() && GetParam().name != "Empty") << "the fixture was not made";
    EXPECT_EQ(Image::imageWithData(bytes), nullptr);
}

std::vector<HostileCase> hostileCases() {
    std::vector<HostileCase> cases{
        {"Empty", [] { return std::string(); }},
        {"Text", [] { return std::string("certainly not a picture"); }},
        // Formats that are not decoded at all, by their signature.
        {"Pgm16Bit", pgm16},
        {"Pgm8Bit", [] { return "P5\n2 2\n255\n" + std::string(4, '\x10'); }},
        {"Ppm", [] { return "P6\n2 2\n255\n" + std::string(12, '\x10'); }},
        {"Bmp", bmpFile},
        {"BmpHeaderOnly", [] { return bmpFile().substr(0, 54); }},
        {"Gif", gifFile},
        {"Tga", tgaFile},
        {"Psd", psdFile},
        {"Hdr", hdrFile},
        {"Pic", picFile},
        // PNG.
        {"PngSignatureOnly", [] { return validPng().substr(0, 8); }},
        {"PngSignatureAndJunk", [] { return validPng().substr(0, 8) + std::string(64, '\x5a'); }},
        {"PngTruncatedAfterHeader", [] { return validPng().substr(0, 33); }},
        {"PngTruncatedInImageData", [] { return validPng().substr(0, validPng().size() / 2); }},
        {"PngWithoutEnd", [] { return validPng().substr(0, findChunk(validPng(), "IEND")); }},
        {"PngLastByteMissing", [] { return validPng().substr(0, validPng().size() - 1); }},
        {"PngBadHeaderCrc", [] { return withByteFlipped(validPng(), 8 + 8 + 13); }},
        {"PngBadDataCrc",
         [] {
             const auto png = validPng();
             const std::size_t idat = findChunk(png, "IEND") - 1;  // the IDAT CRC's last byte
             return withByteFlipped(png, idat);
         }},
        // The stored zlib stream: 2 bytes of header, 5 of block header, then
        // each row's filter byte and pixels.
        {"PngBadZlibHeader", [] { return withImageDataByte(validPng(), 0, 0x79); }},
        {"PngBadFilterType", [] { return withImageDataByte(validPng(), 7, 9); }},
        {"PngBadAdler32", [] { return withImageDataByte(validPng(), 10, 0x33); }},
        {"PngBadEndCrc", [] { return withByteFlipped(validPng(), validPng().size() - 1); }},
        // Rows of 16 x 16 followed, in the same zlib stream, by 100 kB more:
        // libpng would inflate it all to check the stream ends.
        {"PngImageDataPastTheRows",
         [] {
             std::string raw;
             for (int y = 0; y < 16; ++y) raw += '\0' + std::string(64, '\x40');
             std::string png = validPng().substr(0, 8 + 25);
             putChunk(png, "IDAT", zlibStored(raw + std::string(100'000, '\0')));
             putChunk(png, "IEND", "");
             return png;
         }},
        {"PngHugeDeclaredSize", [] { return withDeclaredSize(validPng(), 0x7fffffffu, 0x7fffffffu); }},
        {"PngHugeDeclaredSizeHeaderOnly", [] { return pngHeaderOnly(0x7fffffffu, 0x7fffffffu); }},
        {"PngSizeOverLibpngLimit", [] { return withDeclaredSize(validPng(), 2'000'000, 16); }},
        {"PngOver8192Wide", [] { return withDeclaredSize(validPng(), 8193, 16); }},
        {"PngOverPixelLimit", [] { return withDeclaredSize(validPng(), 8192, 4883); }},
        {"PngZeroWidth", [] { return withDeclaredSize(validPng(), 0, 16); }},
        {"PngTallerThanItsData", [] { return withDeclaredSize(validPng(), 16, 32); }},
        {"PngBadBitDepth", [] { return withHeaderByte(validPng(), 8, 3); }},
        {"PngBadColorType", [] { return withHeaderByte(validPng(), 9, 5); }},
        {"PngPaletteWithoutPlte",
         [] {
             PngShape shape;
             shape.width = shape.height = 4;
             shape.colorType = Palette;
             return pngFile(shape, [](int, int) { return std::vector<unsigned>{0}; });
         }},
        // JPEG.
        {"JpegSoiOnly", [] { return bytesOf({0xff, 0xd8, 0xff}); }},
        {"JpegHuffmanCountsPast256", [] { return withHuffmanCountsPast256(validJpeg(), true); }},
        {"JpegHuffmanCountsPast256Short", [] { return withHuffmanCountsPast256(validJpeg(), false); }},
        {"JpegTruncatedInHeader", [] { return validJpeg().substr(0, findJpegSegment(validJpeg(), 0xda)); }},
        {"JpegTruncatedInScan",
         [] {
             const auto jpeg = validJpeg();
             const std::size_t scan = findJpegSegment(jpeg, 0xda);
             return jpeg.substr(0, scan + (jpeg.size() - scan) / 2);
         }},
        {"JpegWithoutEnd", [] { return validJpeg().substr(0, validJpeg().size() - 2); }},
        {"JpegProgressiveTruncated",
         [] { return validJpeg(JpegKind::Progressive).substr(0, validJpeg(JpegKind::Progressive).size() / 2); }},
        {"Jpeg65535Square", [] { return withJpegSize(validJpeg(), 65535, 65535); }},
        {"JpegOver8192Wide", [] { return withJpegSize(validJpeg(), 8193, 16); }},
        {"JpegOverPixelLimit", [] { return withJpegSize(validJpeg(), 8192, 4883); }},
        {"JpegOverPixelLimitProgressive", [] { return withJpegSize(validJpeg(JpegKind::Progressive), 8192, 4883); }},
        {"JpegZeroHeight", [] { return withJpegSize(validJpeg(), 16, 0); }},
        {"JpegTooManyScans", [] { return progressiveJpegOfManyScans(10); }},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostilePictureTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return info.param.name; });

// The scan limit leaves ordinary progressive files alone: the picture of
// JpegTooManyScans (694 scans) in 1 + 63 * 3 = 190 scans decodes.
TEST(PictureDecoderTest, DecodesAProgressiveJpegOfManyScans) {
    auto image = Image::imageWithData(progressiveJpegOfManyScans(2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 16);
    EXPECT_EQ(image->pixelHeight(), 16);
}

TEST(PictureDecoderTest, KnowsFormatsBySignature) {
    EXPECT_EQ(ui::pictureFormatOf(validPng()), ui::PictureFormat::Png);
    EXPECT_EQ(ui::pictureFormatOf(validJpeg()), ui::PictureFormat::Jpeg);
    for (const std::string& other : {pgm16(), bmpFile(), gifFile(), tgaFile(), psdFile(), hdrFile(), picFile(),
                                     std::string("\xff\xd8"), std::string("\x89PNG")})
        EXPECT_EQ(ui::pictureFormatOf(other), ui::PictureFormat::Unknown);
    // Each decoder checks the signature itself.
    const ui::PictureLimits limits{Image::kMaxSide, Image::kMaxPixels};
    EXPECT_FALSE(ui::decodePng(validJpeg(), limits));
    EXPECT_FALSE(ui::decodeJpeg(validPng(), limits));
}

// A picture may have as many scans as 50 of the largest picture the limits
// allow: here 50 * 1000 / 256 = 195, then 175, for a file of 190.
TEST(PictureDecoderTest, AllowsFewerScansToALargerPicture) {
    const std::string jpeg = progressiveJpegOfManyScans(2);
    EXPECT_TRUE(ui::decodePicture(jpeg, {16, 1000}));
    EXPECT_FALSE(ui::decodePicture(jpeg, {16, 900}));
}

// The limits are read from the header of whole, valid files.
TEST(PictureDecoderTest, AppliesTheLimitsToValidFiles) {
    for (const std::string& bytes : {validPng(), validJpeg(), validJpeg(JpegKind::Progressive)}) {
        EXPECT_TRUE(ui::decodePicture(bytes, {16, 256}));
        EXPECT_FALSE(ui::decodePicture(bytes, {15, 256}));
        EXPECT_FALSE(ui::decodePicture(bytes, {16, 255}));
    }
}

// PNG: every colour type and bit depth, tRNS, Adam7. Each case's expected
// colour follows from the samples written as the PNG format defines it.
struct PngCase {
    std::string name;
    PngShape shape;
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngKindTest : public ::testing::TestWithParam<PngCase> {};

// A sample of every value range, different in each channel and pixel.
unsigned sampleAt(const PngShape& shape, int x, int y, int channel) {
    const unsigned mix = static_cast<unsigned>(x * 7919 + y * 104729 + channel * 31337 + 0xab);
    if (shape.colorType == Palette) return mix % static_cast<unsigned>(shape.plte.size() / 3);
    return mix & ((1u << shape.bitDepth) - 1);
}

std::vector<unsigned> samplesAt(const PngShape& shape, int x, int y) {
    std::vector<unsigned> samples;
    for (int channel = 0; channel < channelsOf(shape.colorType); ++channel)
        samples.push_back(sampleAt(shape, x, y, channel));
    // Some pixels of a keyed picture take the key, so tRNS is exercised.
    if (!shape.trns.empty() && shape.colorType != Palette && (x + y) % 3 == 0) {
        samples.clear();
        for (std::size_t i = 0; i + 1 < shape.trns.size(); i += 2)
            samples.push_back(static_cast<unsigned char>(shape.trns[i]) << 8 |
                              static_cast<unsigned char>(shape.trns[i + 1]));
    }
    return samples;
}

// A sample at its bit depth as 8 bits: low depths scaled up, 16 bits cut to
// their high byte.
unsigned to8(unsigned sample, int bitDepth) {
    if (bitDepth == 16) return sample >> 8;
    if (bitDepth == 8) return sample;
    return sample * 255 / ((1u << bitDepth) - 1);
}

std::uint32_t expectedPixel(const PngShape& shape, int x, int y) {
    const auto s = samplesAt(shape, x, y);
    const int d = shape.bitDepth;
    switch (shape.colorType) {
        case Grey: {
            const bool keyed = !shape.trns.empty() && s == samplesAt(shape, 0, 0);
            const unsigned v = to8(s[0], d);
            return premultipliedFromRgba(v, v, v, keyed ? 0 : 255);
        }
        case Rgb: {
            const bool keyed = !shape.trns.empty() && s == samplesAt(shape, 0, 0);
            return premultipliedFromRgba(to8(s[0], d), to8(s[1], d), to8(s[2], d), keyed ? 0 : 255);
        }
        case Palette: {
            const auto entry = [&](std::size_t i) { return static_cast<unsigned char>(shape.plte[3 * s[0] + i]); };
            const unsigned a = s[0] < shape.trns.size() ? static_cast<unsigned char>(shape.trns[s[0]]) : 255u;
            return premultipliedFromRgba(entry(0), entry(1), entry(2), a);
        }
        case GreyAlpha: {
            const unsigned v = to8(s[0], d);
            return premultipliedFromRgba(v, v, v, to8(s[1], d));
        }
        default: return premultipliedFromRgba(to8(s[0], d), to8(s[1], d), to8(s[2], d), to8(s[3], d));
    }
}

TEST_P(PngKindTest, DecodesEveryPixel) {
    const PngShape& shape = GetParam().shape;
    const std::string png = pngFile(shape, [&](int x, int y) { return samplesAt(shape, x, y); });
    auto image = Image::imageWithData(png);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelWidth(), shape.width);
    ASSERT_EQ(image->pixelHeight(), shape.height);
    bool opaque = true;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            const std::uint32_t expected = expectedPixel(shape, x, y);
            if (expected >> 24 != 255) opaque = false;
            ASSERT_EQ(image->pixels()[static_cast<std::size_t>(y * shape.width + x)], expected)
                << "at " << x << ", " << y;
        }
    EXPECT_EQ(image->isOpaque(), opaque);
}

std::string paletteOf(int entries) {
    std::string plte;
    for (int i = 0; i < entries; ++i) {
        plte.push_back(static_cast<char>(i * 37 + 5));
        plte.push_back(static_cast<char>(255 - i * 11));
        plte.push_back(static_cast<char>(i * 91));
    }
    return plte;
}

PngShape pngShape(int width, int height, int bitDepth, int colorType, bool interlaced = false, std::string plte = {},
             std::string trns = {}) {
    PngShape s;
    s.width = width;
    s.height = height;
    s.bitDepth = bitDepth;
    s.colorType = colorType;
    s.interlaced = interlaced;
    s.plte = std::move(plte);
    s.trns = std::move(trns);
    return s;
}

// A tRNS key of `channels` 16-bit samples: the samples of pixel (0, 0),
// which samplesAt gives every third pixel of a keyed picture.
std::string keyOf(int channels, int bitDepth, int colorType) {
    PngShape plain = pngShape(1, 1, bitDepth, colorType);
    std::string key;
    for (int channel = 0; channel < channels; ++channel) {
        const unsigned v = sampleAt(plain, 0, 0, channel);
        key.push_back(static_cast<char>(v >> 8));
        key.push_back(static_cast<char>(v & 0xff));
    }
    return key;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngKindTest,
    ::testing::Values(
        PngCase{"Rgba8", pngShape(13, 11, 8, Rgba)}, PngCase{"Rgb8", pngShape(13, 11, 8, Rgb)},
        PngCase{"Rgb8Keyed", pngShape(13, 11, 8, Rgb, false, {}, keyOf(3, 8, Rgb))},
        PngCase{"Grey1", pngShape(13, 11, 1, Grey)}, PngCase{"Grey2", pngShape(13, 11, 2, Grey)},
        PngCase{"Grey4", pngShape(13, 11, 4, Grey)}, PngCase{"Grey8", pngShape(13, 11, 8, Grey)},
        PngCase{"Grey8Keyed", pngShape(13, 11, 8, Grey, false, {}, keyOf(1, 8, Grey))},
        PngCase{"Grey16", pngShape(13, 11, 16, Grey)}, PngCase{"GreyAlpha8", pngShape(13, 11, 8, GreyAlpha)},
        PngCase{"GreyAlpha16", pngShape(13, 11, 16, GreyAlpha)}, PngCase{"Rgb16", pngShape(13, 11, 16, Rgb)},
        PngCase{"Rgb16Keyed", pngShape(13, 11, 16, Rgb, false, {}, keyOf(3, 16, Rgb))},
        PngCase{"Rgba16", pngShape(13, 11, 16, Rgba)},
        PngCase{"Palette8", pngShape(13, 11, 8, Palette, false, paletteOf(200))},
        PngCase{"Palette8WithTrns",
                pngShape(13, 11, 8, Palette, false, paletteOf(200), std::string("\x00\x40\x80\xff\x10", 5))},
        PngCase{"Palette2WithTrns", pngShape(13, 11, 2, Palette, false, paletteOf(4), std::string("\x00\x90", 2))},
        PngCase{"Palette4", pngShape(13, 11, 4, Palette, false, paletteOf(16))},
        PngCase{"InterlacedRgba8", pngShape(13, 11, 8, Rgba, true)},
        PngCase{"InterlacedRgba16", pngShape(13, 11, 16, Rgba, true)},
        PngCase{"InterlacedGrey1", pngShape(13, 11, 1, Grey, true)},
        PngCase{"InterlacedPalette4WithTrns",
                pngShape(13, 11, 4, Palette, true, paletteOf(16), std::string("\x20\x00", 2))},
        PngCase{"InterlacedSmall", pngShape(3, 2, 8, GreyAlpha, true)},
        PngCase{"InterlacedOnePixel", pngShape(1, 1, 16, Rgb, true)}),
    [](const auto& info) { return info.param.name; });

// JPEG: baseline, progressive, grey and Adobe CMYK, four flat quadrants of
// 16 x 16, checked inside each quadrant (away from its edges, where chroma
// subsampling blends) within what quality 100 loses.
struct JpegCase {
    std::string name;
    JpegKind kind;
};

void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.name; }

class JpegKindTest : public ::testing::TestWithParam<JpegCase> {};

std::array<unsigned char, 3> quadrantColor(JpegKind kind, int x, int y) {
    static constexpr std::array<std::array<unsigned char, 3>, 4> kColors{
        {{230, 20, 40}, {10, 200, 60}, {40, 70, 220}, {128, 128, 128}}};
    static constexpr std::array<std::array<unsigned char, 3>, 4> kGreys{
        {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}}};
    const std::size_t quadrant = static_cast<std::size_t>((x >= 16 ? 1 : 0) + (y >= 16 ? 2 : 0));
    return kind == JpegKind::Grey ? kGreys[quadrant] : kColors[quadrant];
}

TEST_P(JpegKindTest, DecodesNearTheColoursWritten) {
    const JpegKind kind = GetParam().kind;
    auto image = Image::imageWithData(jpegFile(kind, 32, 32, [&](int x, int y) { return quadrantColor(kind, x, y); }));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelWidth(), 32);
    ASSERT_EQ(image->pixelHeight(), 32);
    EXPECT_TRUE(image->isOpaque());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (x % 16 < 4 || x % 16 >= 12 || y % 16 < 4 || y % 16 >= 12) continue;
            const std::uint32_t pixel = image->pixels()[static_cast<std::size_t>(y * 32 + x)];
            const auto want = quadrantColor(kind, x, y);
            ASSERT_EQ(pixel >> 24, 255u);
            for (int channel = 0; channel < 3; ++channel) {
                const int got = static_cast<int>((pixel >> (16 - 8 * channel)) & 0xff);
                ASSERT_NEAR(got, want[static_cast<std::size_t>(channel)], 4)
                    << "channel " << channel << " at " << x << ", " << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegKindTest,
                         ::testing::Values(JpegCase{"Baseline", JpegKind::Baseline},
                                           JpegCase{"Progressive", JpegKind::Progressive},
                                           JpegCase{"Grey", JpegKind::Grey},
                                           JpegCase{"AdobeCmyk", JpegKind::AdobeCmyk}),
                         [](const auto& info) { return info.param.name; });

TEST(PictureDecoderTest, DecodesAJpegOfAnOddSize) {
    auto image = Image::imageWithData(
        jpegFile(JpegKind::Baseline, 21, 13, [](int, int) { return std::array<unsigned char, 3>{200, 100, 50}; }), 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 21);
    EXPECT_EQ(image->pixelHeight(), 13);
    EXPECT_EQ(image->scale(), 2);
    const std::uint32_t corner = image->pixels().back();
    EXPECT_NEAR(static_cast<int>((corner >> 16) & 0xff), 200, 4);
    EXPECT_NEAR(static_cast<int>((corner >> 8) & 0xff), 100, 4);
    EXPECT_NEAR(static_cast<int>(corner & 0xff), 50, 4);
}

}  // namespace
