// The screenshot encoder against the decoder: what it writes must decode to
// exactly the pixels given.

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/CairoImage.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PngEncoder.h"

namespace {

// Nothing is masked here, so a component above 255 would spill into the channel to its left. For
// ARGB32 the colours passed must already be premultiplied: argb(64, 10, 20, 30) is 0x400a141e.
std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

// A Cairo surface over pixels of its own, row `stride` bytes apart.
class PixelSurface {
public:
    // Rows are 8 bytes longer than Cairo asks for, and the gap keeps the 0x5a fill. A reader that
    // ignores the stride would take that fill for pixels: at width 13 a row has 52 bytes of pixels
    // but starts 60 bytes after the last.
    PixelSurface(cairo_format_t format, int width, int height, const std::vector<std::uint32_t>& pixels)
        : stride_(cairo_format_stride_for_width(format, width) + 8),
          bytes_(static_cast<std::size_t>(stride_) * height, 0x5a) {
        // The given pixels are packed tightly while the rows here are padded, so one memcpy over
        // the whole picture would shift the rows after the first.
        for (int y = 0; y < height; ++y)
            std::memcpy(bytes_.data() + static_cast<std::size_t>(y) * stride_,
                        pixels.data() + static_cast<std::size_t>(y) * width, 4 * static_cast<std::size_t>(width));
        // Cairo does not copy the buffer, so bytes_ must not be resized or freed while the surface
        // lives.
        surface_ = cairo_image_surface_create_for_data(bytes_.data(), format, width, height, stride_);
    }
    // A destructor's body runs before its members are destroyed, so the surface goes while bytes_
    // is still there.
    ~PixelSurface() { cairo_surface_destroy(surface_); }
    // A copy would destroy the same surface a second time, and its surface would still point into
    // the other object's buffer.
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    cairo_surface_t* surface() const { return surface_; }

private:
    // Must stay declared before bytes_, whose size is computed from it in the initializer list.
    int stride_;
    std::vector<unsigned char> bytes_;
    cairo_surface_t* surface_ = nullptr;
};

struct PixelCase {
    std::string name;
    cairo_format_t format;
    int width, height;
    // Pixel (x, y) for x + y * width.
    std::uint32_t (*pixel)(int index);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

const PixelCase kCases[] = {
    // The screen's backing store: the unused top byte holds anything.
    {"Rgb24WithJunkInTheUnusedByte", CAIRO_FORMAT_RGB24, 37, 11,
     [](int i) { return argb(static_cast<unsigned>(i * 7) & 0xff, (i * 13) & 0xff, (i * 29) & 0xff, (i * 3) & 0xff); }},
    {"Argb32Translucent", CAIRO_FORMAT_ARGB32, 13, 7,
     [](int i) {
         // Premultiplied, so no colour exceeds its alpha; one that did could not survive the trip
         // through straight alpha.
         const std::uint32_t palette[] = {argb(255, 255, 0, 0), argb(128, 128, 64, 0), argb(128, 3, 100, 127),
                                          argb(7, 7, 1, 0),     argb(0, 0, 0, 0),      argb(200, 150, 199, 1),
                                          argb(1, 1, 0, 1)};
         // 5 and 7 share no factor, so seven pixels in a row visit the whole palette, in the order
         // 0, 5, 3, 1, 6, 4, 2.
         return palette[i * 5 % 7];
     }},
    // Cairo writes these as RGB, without the alpha channel.
    {"Argb32WithEveryAlphaFull", CAIRO_FORMAT_ARGB32, 9, 9,
     [](int i) { return argb(255, (i * 31) & 0xff, (i * 17) & 0xff, 255 - i); }},
    {"Argb32Clear", CAIRO_FORMAT_ARGB32, 5, 3, [](int) { return 0u; }},
    {"Argb32OnePixel", CAIRO_FORMAT_ARGB32, 1, 1, [](int) { return argb(64, 10, 20, 30); }},
    {"Argb32Tall", CAIRO_FORMAT_ARGB32, 7, 1001,
     [](int i) {
         // i / 7 is the row, so alpha climbs from 1 in row 0 to 255 in row 254 and starts again at
         // 1 in row 255.
         const unsigned alpha = 1 + static_cast<unsigned>(i / 7) % 255;
         // Red is 0, half or the whole of alpha by i % 3, which keeps it within alpha: for alpha 5
         // it is 0, 2 or 5.
         return argb(alpha, alpha * (i % 3) / 2, alpha / 3, alpha);
     }},
};

std::vector<std::uint32_t> pixelsOf(const PixelCase& c) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < c.width * c.height; ++i) pixels.push_back(c.pixel(i));
    return pixels;
}

class PngEncoderTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PngEncoderTest, DecodesToThePixels) {
    const auto pixels = pixelsOf(GetParam());
    const bool rgb24 = GetParam().format == CAIRO_FORMAT_RGB24;
    auto expected = pixels;
    // Only the expectation is made opaque. The surface keeps the junk in its top byte, so an
    // encoder that took it for alpha would fail here.
    if (rgb24)
        for (auto& p : expected) p |= 0xff000000u;
    const PixelSurface source(GetParam().format, GetParam().width, GetParam().height, pixels);
    const std::string png = ui::encodePng(ui::pngPixelsOfSurface(source.surface()));
    // The limits must stay above the largest case, which is 1001 pixels tall and has 7007 pixels.
    auto decoded = ui::decodePicture(png, ui::PictureLimits{2048, 1 << 20});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, GetParam().width);
    EXPECT_EQ(decoded->height, GetParam().height);
    // PNG stores straight colour, yet exact equality is fair: with rounding to nearest,
    // premultiplying shrinks the error made by dividing. Colour 1 at alpha 7 becomes 36 (from
    // 36.4), and 36 * 7 / 255 rounds back to 1.
    EXPECT_EQ(decoded->pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(Pixels, PngEncoderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The compression level zlib records in the header of the first IDAT's
// stream (FLEVEL: 0 for level 1, 2 for the default level).
int zlibLevelOf(const std::string& png) {
    const auto idat = png.find("IDAT");
    // The byte read below is at idat + 5, so the string must hold at least idat + 6 bytes. The
    // answer -1 matches no real level, so a missing IDAT fails the test.
    if (idat == std::string::npos || idat + 6 > png.size()) return -1;
    // Without the cast a signed char would shift in its sign: 0x9c has to give 2, not -2.
    return static_cast<unsigned char>(png[idat + 5]) >> 6;
}

TEST(PngEncoderLevelTest, DeflatesAtTheFastestLevel) {
    // A screen-like picture: white with a band of colour.
    std::vector<std::uint32_t> pixels(200 * 100, 0xffffffffu);
    for (int i = 200 * 40; i < 200 * 60; ++i) pixels[static_cast<std::size_t>(i)] = argb(255, 118, 110, 207);
    const ui::PngPixels source{reinterpret_cast<const unsigned char*>(pixels.data()), 200, 100, 200 * 4, true};
    const std::string fast = ui::encodePng(source);
    EXPECT_EQ(zlibLevelOf(fast), 0);
    // zlib writes FLEVEL 0 for level 0 too, so the header alone cannot rule out stored data. The
    // bound is 6000 bytes, a tenth of what 20000 pixels take at three bytes each.
    EXPECT_LT(fast.size(), pixels.size() * 3 / 10) << "deflated, not stored";
}

TEST(PngEncoderLevelTest, RefusesNoPixels) {
    EXPECT_EQ(ui::encodePng({}), "");
    const std::uint32_t pixel = 0;
    // Here the pointer and stride are usable and only the width is zero, so the size itself has to
    // be checked, not just the pointer.
    EXPECT_EQ(ui::encodePng({reinterpret_cast<const unsigned char*>(&pixel), 0, 1, 4, true}), "");
}

}  // namespace
