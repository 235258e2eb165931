/*
 * Tests pictures from encoded bytes to their place in a view: encoding and decoding PNG data,
 * refusing bytes that are broken or too large, loading by name with a scale, and fitting a picture
 * into an image view. Pixels are compared as 32-bit premultiplied ARGB values. Sizes in points are
 * pixel sizes divided by the scale.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/views/ImageView.h"
#include "PictureFixtures.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::colorsNear;
using ui::Color;
using ui::Image;
using ui::Rect;

using test::pictures::makePng;

// Only packs the channels and multiplies nothing: callers pass red, green and blue already scaled
// by alpha, so none may exceed a.
std::uint32_t premultiplied(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

class ImageTest : public test::ToolkitTest {};

TEST_F(ImageTest, PngDataRoundTripsEveryPixel) {
    // Premultiplied values: opaque, half and faint alpha, fully clear.
    std::vector<std::uint32_t> pixels;
    // PNG stores colours that are not premultiplied, so every pixel is divided by its alpha and
    // multiplied again on the way. Faint alpha is the hard case: with alpha 7, a channel of 1 is
    // stored as 36 and must come back as 1.
    const std::vector<std::uint32_t> palette{premultiplied(255, 255, 0, 0),  premultiplied(255, 12, 200, 77),
                                             premultiplied(128, 128, 64, 0), premultiplied(128, 3, 100, 127),
                                             premultiplied(7, 7, 1, 0),      premultiplied(0, 0, 0, 0),
                                             premultiplied(255, 0, 0, 0),    premultiplied(200, 150, 199, 1)};
    const int width = 13, height = 7;
    // 5 and 8 have no common factor, so any eight pixels in a row use the whole palette, in the
    // order 0, 5, 2, 7, 4, 1, 6, 3.
    for (int i = 0; i < width * height; ++i) pixels.push_back(palette[static_cast<std::size_t>(i * 5 % 8)]);
    for (bool opaqueOnly : {false, true}) {
        SCOPED_TRACE(opaqueOnly ? "opaque" : "with alpha");
        auto source = pixels;
        // A picture declared opaque must have alpha 255 in each pixel, so the alpha byte is
        // replaced and the colour bytes stay.
        if (opaqueOnly)
            for (auto& p : source) p = (p & 0x00ffffffu) | 0xff000000u;
        Image original(width, height, 2, opaqueOnly, source);
        const std::string png = original.pngData();
        ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        auto decoded = Image::imageWithData(png, 2);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixelWidth(), width);
        EXPECT_EQ(decoded->pixelHeight(), height);
        EXPECT_EQ(decoded->scale(), 2);
        EXPECT_EQ(decoded->isOpaque(), opaqueOnly);
        EXPECT_EQ(decoded->pixels(), source);
    }
}

TEST_F(ImageTest, DecodesAHandMadePngPremultiplied) {
    // The top row is opaque red, green and blue. The bottom row has one colour with alpha 0, 100
    // and 200.
    auto png = makePng(3, 2, [](int x, int y) -> std::array<unsigned char, 4> {
        if (y == 0) return {static_cast<unsigned char>(x == 0 ? 255 : 0), static_cast<unsigned char>(x == 1 ? 255 : 0),
                            static_cast<unsigned char>(x == 2 ? 255 : 0), 255};
        return {200, 100, 50, static_cast<unsigned char>(x * 100)};
    });
    auto image = Image::imageWithData(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 3);
    EXPECT_EQ(image->pixelHeight(), 2);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_FALSE(image->isOpaque());
    EXPECT_EQ(image->pixels()[0], premultiplied(255, 255, 0, 0));
    EXPECT_EQ(image->pixels()[1], premultiplied(255, 0, 255, 0));
    EXPECT_EQ(image->pixels()[2], premultiplied(255, 0, 0, 255));
    // With alpha 0 the colour is lost altogether: premultiplying leaves zero in every channel.
    EXPECT_EQ(image->pixels()[3], 0u);
    // 200, 100 and 50 times 100 / 255 are 78.4, 39.2 and 19.6, rounded to 78, 39 and 20.
    EXPECT_EQ(image->pixels()[4], premultiplied(100, 78, 39, 20));
    // colorAtPixel gives the colour with alpha divided out again. Rounding to 8 bits on the way
    // costs some precision, hence the tolerance.
    EXPECT_TRUE(colorsNear(image->colorAtPixel(2, 1), Color(200 / 255.0, 100 / 255.0, 50 / 255.0, 200 / 255.0), 0.01));
    EXPECT_EQ(image->colorAtPixel(3, 0), Color::clearColor());  // outside
}

TEST_F(ImageTest, RefusesBytesThatAreNoPicture) {
    const std::string png = Image(4, 4, 1, true, std::vector<std::uint32_t>(16, 0xff336699u)).pngData();
    struct Case {
        std::string name;
        std::string bytes;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"text", "certainly not a picture"},
                          Case{"signature only", "\x89PNG\r\n\x1a\n"},
                          Case{"signature and junk", "\x89PNG\r\n\x1a\n" + std::string(64, '\x5a')},
                          Case{"truncated PNG", png.substr(0, png.size() / 2)},
                          Case{"BMP magic only", "BM"}}) {
        EXPECT_EQ(Image::imageWithData(c.bytes), nullptr) << c.name;
    }
    // Shows that the half picture above was refused for being cut short and not because the whole
    // one is unreadable.
    ASSERT_TRUE(Image::imageWithData(png)) << "the untruncated picture decodes";
}

// Pictures whose header claims too many pixels are refused from the header:
// these are whole, valid files (1-bit grey, so small), which would decode.
TEST_F(ImageTest, RefusesOversizedPicturesFromTheHeader) {
    struct Case {
        int width, height;
        bool accepted;
    };
    // A side of 8192 is still accepted and one of 9000 is not. 7000 x 7000 has both sides within
    // that bound but 49 million pixels, so the total is limited as well.
    for (const Case& c : {Case{8192, 2, true}, Case{2, 8192, true}, Case{9000, 10, false}, Case{10, 9000, false},
                          Case{7000, 7000, false}, Case{8192, 8192, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        auto image = Image::imageWithData(test::pictures::blackPng(c.width, c.height));
        if (c.accepted) {
            ASSERT_TRUE(image);
            EXPECT_EQ(image->pixelWidth(), c.width);
            EXPECT_EQ(image->pixelHeight(), c.height);
            // Opaque black shows that the pixels were decoded and not merely allocated.
            EXPECT_EQ(image->pixels()[1], 0xff000000u);
        } else {
            EXPECT_EQ(image, nullptr);
        }
    }
}

// The same limit on the width, this time with pictures built pixel by pixel by makePng.
TEST_F(ImageTest, RefusesAWideValidPng) {
    auto black = [](int, int) -> std::array<unsigned char, 4> { return {0, 0, 0, 255}; };
    auto allowed = Image::imageWithData(makePng(8000, 10, black));
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->pixelWidth(), 8000);
    EXPECT_TRUE(allowed->isOpaque());
    EXPECT_EQ(Image::imageWithData(makePng(9000, 10, black)), nullptr);
}

TEST_F(ImageTest, ImageNamedTakesItsScaleFromTheName) {
    auto logo = Image::imageNamed("logo@2x.png");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->scale(), 2);
    EXPECT_EQ(logo->size().width * 2, logo->pixelWidth());
    EXPECT_EQ(logo->size().height * 2, logo->pixelHeight());

    test::ScratchDirectory folder;
    const std::string png = Image(6, 3, 1, true, std::vector<std::uint32_t>(18, 0xff000000u)).pngData();
    // All three files hold the same 6 x 3 pixels, so a difference in scale can only come from the
    // name.
    for (const std::string name : {"dot.png", "dot@2x.png", "dot@3x.png"}) folder.write(name, png);
    // Names are looked up in the scratch folder from here to the end of the test, which is why the
    // shipped logo is checked first.
    test::ScopedBundleRoot bundle(folder.path());
    struct Case {
        std::string name;
        double scale;
    };
    for (const Case& c : {Case{"dot.png", 1}, Case{"dot@2x.png", 2}, Case{"dot@3x.png", 3}}) {
        auto image = Image::imageNamed(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->scale(), c.scale) << c.name;
        EXPECT_EQ(image->size(), (ui::Size{6 / c.scale, 3 / c.scale})) << c.name;
    }
    EXPECT_EQ(Image::imageNamed("missing.png"), nullptr);
    EXPECT_EQ(Image::imageNamed("../resources/logo@2x.png"), nullptr);
}

// The expected rectangle is in the view's own coordinates, so it moves with the origin of the
// bounds.
struct ContentModeCase {
    std::string name;
    ui::ContentMode mode;
    Rect bounds;
    Rect expected;
};

void PrintTo(const ContentModeCase& c, std::ostream* os) { *os << c.name; }

class ImageViewContentModeTest : public test::ToolkitTest, public ::testing::WithParamInterface<ContentModeCase> {};

// The picture is 200 x 100 pixels at scale 2: 100 x 50 points.
TEST_P(ImageViewContentModeTest, ImageRectFollowsTheContentMode) {
    auto picture = std::make_shared<Image>(200, 100, 2, true, std::vector<std::uint32_t>(200 * 100, 0xff000000u));
    ui::ImageView view(Rect{0, 0, 10, 10});
    view.setImage(picture);
    // The frame's origin differs from that of the bounds, so a result wrongly given in the
    // parent's coordinates would not match. The sizes agree, so setting the bounds afterwards only
    // shifts their origin.
    view.setFrame({30, 40, GetParam().bounds.width(), GetParam().bounds.height()});
    view.setBounds(GetParam().bounds);
    view.setContentMode(GetParam().mode);
    EXPECT_EQ(view.imageRect(), GetParam().expected);
}

// For a 100 x 50 picture in 200 x 200, fitting takes the smaller factor, 2, giving 200 x 100 with
// (200 - 100) / 2 = 50 above. Filling takes the larger, 4, giving 400 x 200 that starts at (200 -
// 400) / 2 = -100. Center keeps the size, so in smaller bounds the origin turns negative.
INSTANTIATE_TEST_SUITE_P(
    Modes, ImageViewContentModeTest,
    ::testing::Values(
        ContentModeCase{"ScaleToFill", ui::ContentMode::ScaleToFill, {0, 0, 200, 200}, {0, 0, 200, 200}},
        ContentModeCase{"AspectFitWide", ui::ContentMode::ScaleAspectFit, {0, 0, 200, 200}, {0, 50, 200, 100}},
        ContentModeCase{"AspectFitTall", ui::ContentMode::ScaleAspectFit, {0, 0, 100, 300}, {0, 125, 100, 50}},
        ContentModeCase{"AspectFillWide", ui::ContentMode::ScaleAspectFill, {0, 0, 200, 200}, {-100, 0, 400, 200}},
        ContentModeCase{"AspectFillFlat", ui::ContentMode::ScaleAspectFill, {0, 0, 400, 100}, {0, -50, 400, 200}},
        ContentModeCase{"Center", ui::ContentMode::Center, {0, 0, 200, 200}, {50, 75, 100, 50}},
        ContentModeCase{"CenterSmallerBounds", ui::ContentMode::Center, {0, 0, 60, 20}, {-20, -15, 100, 50}},
        ContentModeCase{"CenterShiftedBounds", ui::ContentMode::Center, {10, 20, 200, 200}, {60, 95, 100, 50}},
        ContentModeCase{"AspectFitShiftedBounds", ui::ContentMode::ScaleAspectFit, {10, 20, 200, 200},
                        {10, 70, 200, 100}},
        ContentModeCase{"TopLeft", ui::ContentMode::TopLeft, {0, 0, 200, 200}, {0, 0, 100, 50}},
        ContentModeCase{"BottomRight", ui::ContentMode::BottomRight, {0, 0, 200, 200}, {100, 150, 100, 50}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ImageTest, ImageViewWithoutPictureHasNoImageRect) {
    ui::ImageView view(Rect{0, 0, 50, 50});
    // With no picture there is no size to scale or centre, and the answer is an empty rectangle
    // whatever the bounds.
    EXPECT_TRUE(view.imageRect().isEmpty());
}

}  // namespace
