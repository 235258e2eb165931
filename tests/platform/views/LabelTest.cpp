/*
 * Checks fonts, text measuring and the label that uses both. The first tests look fonts up by name
 * and compare measured sizes to show that different faces are in use. The later ones render a
 * label on a white area and scan the picture for pixels near the text colour, which gives the
 * ink's bounding box in points. Position, alignment and emptiness are judged from that box and its
 * pixel count, so no stored reference picture is needed.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/graphics/Font.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"
#include "platform/views/Label.h"
#include "support/ToolkitEnvironment.h"

namespace {

using ui::Color;
using ui::Font;
using ui::Rect;
using ui::Size;

class LabelTest : public test::ToolkitTest {};

TEST_F(LabelTest, ShippedFontsAreRegisteredByTheirApplicationNames) {
    for (const std::string name : {"AmaticSC-Bold", "Avenir Book", "System", "System-Bold"}) {
        SCOPED_TRACE(name);
        auto font = Font::fontWithName(name, 21);
        // Stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->fontName(), name);
        EXPECT_EQ(font->pointSize(), 21);
        EXPECT_TRUE(ui::FontRegistry::shared().contains(name));
    }
    EXPECT_EQ(Font::systemFontOfSize(12).fontName(), Font::kSystemFontName);
    EXPECT_EQ(Font::boldSystemFontOfSize(12).fontName(), Font::kBoldSystemFontName);
}

TEST_F(LabelTest, UnknownFontNamesGiveNothing) {
    // Names must match in full and in case: the lower-case spelling and the bare family name find
    // nothing. No substitute font is returned, so callers have to handle the empty result.
    for (const std::string name : {"Comic Nonesuch", "amaticsc-bold", "Avenir", ""}) {
        EXPECT_FALSE(Font::fontWithName(name, 17).has_value()) << "\"" << name << "\"";
        EXPECT_FALSE(ui::FontRegistry::shared().contains(name)) << "\"" << name << "\"";
    }
}

// Each shipped face measures differently from the others and from the
// fallback, so none of them silently fell back to another font.
TEST_F(LabelTest, ShippedFacesReallyLoad) {
    const std::string text = "Sketch ten lines together";
    auto measure = [&](const std::string& name) {
        // A width of 0 sets no limit, so this measures the text on a single line. value() throws
        // if the font is missing, which fails the test at once.
        return ui::GraphicsContext::sizeOfText(text, Font::fontWithName(name, 30).value(), 0, 1);
    };
    const Size amatic = measure("AmaticSC-Bold"), avenir = measure("Avenir Book"), system = measure("System");
    const Size bold = measure("System-Bold");
    // The comparisons below are ratios between widths and would say little if the text measured
    // zero.
    ASSERT_GT(amatic.width, 0);
    // Amatic SC is a narrow hand-lettered face; the others are text faces.
    EXPECT_LT(amatic.width, avenir.width * 0.8);
    EXPECT_LT(amatic.width, system.width * 0.8);
    // Mulish (standing in for Avenir Book) and Nunito Sans have lines of
    // different heights at the same size.
    EXPECT_GT(std::abs(avenir.height - system.height), 0.03 * system.height);
    // If the bold name had fallen back to the regular face, the two widths would be equal.
    EXPECT_GT(bold.width, system.width);
    // The system font is the one an unregistered name would get.
    EXPECT_EQ(ui::GraphicsContext::sizeOfText(text, Font::systemFontOfSize(30), 0, 1), system);
    // Size scales the measure.
    const Size small = ui::GraphicsContext::sizeOfText(text, Font::fontWithName("Avenir Book", 15).value(), 0, 1);
    // Half the point size should give about half the measure. The 5 percent margin leaves room for
    // rounding and hinting.
    EXPECT_NEAR(small.width * 2, avenir.width, avenir.width * 0.05);
    EXPECT_NEAR(small.height * 2, avenir.height, avenir.height * 0.05);
}

TEST_F(LabelTest, WrapsToTheWidthWithinTheLineLimit) {
    const std::string text = "one two three four five six seven eight nine ten";
    const Font font = Font::systemFontOfSize(17);
    const Size oneLine = ui::GraphicsContext::sizeOfText(text, font, 0, 1);
    // A line count of 0 means no limit, so the text takes as many lines as a width of 100 needs.
    // The next call has the same width but stops after two lines.
    const Size wrapped = ui::GraphicsContext::sizeOfText(text, font, 100, 0);
    const Size twoLines = ui::GraphicsContext::sizeOfText(text, font, 100, 2);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GT(wrapped.height, oneLine.height * 3);
    // A quarter of a line of slack still tells two lines from one or three.
    EXPECT_NEAR(twoLines.height, oneLine.height * 2, oneLine.height * 0.25);
}

// The ink of a label: its bounding box in points, and how many pixels have
// the text colour.
struct Ink {
    // The limits start reversed, so the first matching pixel replaces all four. With no match they
    // stay that way, and the box means something only when count is above zero.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    long count = 0;
    double centerX() const { return (minX + maxX) / 2; }
};

// Scans the whole picture and widens the box for each pixel close to the colour. Edge pixels
// blended too far towards the background fall outside the tolerance, so the box can be slightly
// smaller than the drawn glyphs.
Ink inkOf(const ui::Image& image, const Color& color) {
    Ink ink;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (test::nearColor(image.colorAtPixel(x, y), color, 0.15)) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x / image.scale());
                // A pixel's far edge is one further on: at scale 2, pixel 100 covers 50 to 50.5
                // points. Without the + 1 the box would be a pixel short on the right and at the
                // bottom.
                ink.maxX = std::max(ink.maxX, (x + 1) / image.scale());
                ink.minY = std::min(ink.minY, y / image.scale());
                ink.maxY = std::max(ink.maxY, (y + 1) / image.scale());
            }
    return ink;
}

// Renders `label` inside a white 400 x 100 area at the label's frame.
std::shared_ptr<const ui::Image> render(const std::shared_ptr<ui::Label>& label) {
    // The area starts at the origin, so positions in the picture equal the label's frame
    // coordinates and can be compared directly.
    auto area = ui::View::create({0, 0, 400, 100});
    area->setBackgroundColor(Color::whiteColor());
    area->addSubview(label);
    ui::GraphicsBeginImageContextWithOptions(area->bounds().size, true, 2);
    area->layer().renderInContext(*ui::GraphicsGetCurrentContext());
    // The picture is taken while the context is still current, then the context is ended.
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

TEST_F(LabelTest, PaintsItsTextInTheTextColourInsideItsBounds) {
    const Color red(0.9, 0.05, 0.05, 1);
    for (const std::string name : {"AmaticSC-Bold", "Avenir Book", "System"}) {
        SCOPED_TRACE(name);
        const Rect frame{50, 20, 300, 60};
        auto label = ui::Label::create(frame);
        label->setFont(Font::fontWithName(name, 32).value());
        label->setTextColor(red);
        label->setText("Tenlines");
        auto ink = inkOf(*render(label), red);
        // Shows that enough text was really painted before its position is judged.
        EXPECT_GT(ink.count, 200);
        EXPECT_GE(ink.minX, frame.minX());
        EXPECT_LE(ink.maxX, frame.maxX());
        EXPECT_GE(ink.minY, frame.minY());
        EXPECT_LE(ink.maxY, frame.maxY());
        // Centred vertically.
        EXPECT_NEAR((ink.minY + ink.maxY) / 2, frame.midY(), 8);
    }
}

TEST_F(LabelTest, EmptyLabelPaintsNoText) {
    auto label = ui::Label::create({50, 20, 300, 60});
    label->setTextColor(Color::blackColor());
    // The text colour is set to black on a white area, so a single stray glyph would raise the
    // count.
    EXPECT_EQ(inkOf(*render(label), Color::blackColor()).count, 0);
}

TEST_F(LabelTest, AlignmentPlacesTheInk) {
    const Color blue(0.05, 0.1, 0.9, 1);
    const Rect frame{40, 20, 320, 60};
    struct Case {
        ui::TextAlignment alignment;
        std::string name;
    };
    for (const Case& c : {Case{ui::TextAlignment::Left, "left"}, Case{ui::TextAlignment::Center, "center"},
                          Case{ui::TextAlignment::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        auto label = ui::Label::create(frame);
        label->setFont(Font::fontWithName("Avenir Book", 28).value());
        label->setTextColor(blue);
        label->setTextAlignment(c.alignment);
        label->setText("Begin here");
        auto ink = inkOf(*render(label), blue);
        ASSERT_GT(ink.count, 100);
        const double inkWidth = ink.maxX - ink.minX;
        // The text must fill less than 70 percent of the frame, 224 of 320 points. At least 96
        // points stay free, so left, centred and right text end up clearly apart and the small
        // tolerances below can tell them from each other.
        EXPECT_LT(inkWidth, frame.width() * 0.7);
        // Each alignment is checked at the place it fixes: the left edge at 40, the middle at 200
        // or the right edge at 360.
        switch (c.alignment) {
        case ui::TextAlignment::Left: EXPECT_NEAR(ink.minX, frame.minX(), 4); break;
        case ui::TextAlignment::Center: EXPECT_NEAR(ink.centerX(), frame.midX(), 2); break;
        case ui::TextAlignment::Right: EXPECT_NEAR(ink.maxX, frame.maxX(), 4); break;
        }
    }
}

TEST_F(LabelTest, SizeThatFitsMatchesTheMeasuredText) {
    // The starting size is too small for the text, so sizeToFit has to change it for the test to
    // pass.
    auto label = ui::Label::create({0, 0, 10, 10});
    label->setFont(Font::fontWithName("AmaticSC-Bold", 40).value());
    label->setText("Begin");
    label->sizeToFit();
    auto measured = ui::GraphicsContext::sizeOfText("Begin", label->font(), 0, 1);
    EXPECT_EQ(label->bounds().size, measured);
    // Guards against both sizes being equal merely because nothing was measured.
    EXPECT_GT(measured.width, 20);
}

}  // namespace
