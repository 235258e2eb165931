// Every character the sample data holds has a glyph: in the shipped faces or
// in the system's fallback fonts (emoji in colour, symbols, CJK), so none
// shows as a box with its code.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"
#include "support/ToolkitEnvironment.h"

namespace {

namespace fs = std::filesystem;
using ui::Color;
using ui::Font;
using ui::GraphicsContext;

class GlyphCoverageTest : public test::ToolkitTest {};

const std::vector<std::string> kShippedFontNames = {"AmaticSC-Bold", "Avenir Book", "System", "System-Bold"};

void collectStrings(const nlohmann::json& value, std::vector<std::string>& strings) {
    if (value.is_string()) {
        strings.push_back(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto& member : value) collectStrings(member, strings);
    }
}

// Every string value of the shipped sample files, with the file it is in.
std::vector<std::pair<std::string, std::string>> sampleStrings() {
    std::vector<std::pair<std::string, std::string>> found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(TENLINES_RESOURCES))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::vector<std::string> strings;
        collectStrings(nlohmann::json::parse(in), strings);
        for (auto& text : strings) found.emplace_back(file.filename().string(), std::move(text));
    }
    return found;
}

// Draws `text` in black on white, 48 points high, at scale 2.
std::shared_ptr<const ui::Image> drawn(const std::string& text) {
    const ui::Size size{160, 80};
    ui::GraphicsBeginImageContextWithOptions(size, true, 2);
    GraphicsContext& context = *ui::GraphicsGetCurrentContext();
    context.setFillColor(Color::whiteColor());
    context.fillRect({0, 0, size.width, size.height});
    context.drawText(text, Font::systemFontOfSize(48), Color::blackColor(), {0, 0, size.width, size.height},
                     ui::TextAlignment::Center, 1);
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

// Pixels whose channels differ clearly: black text on white, antialiased or
// not, has none; a colour glyph has many.
long colouredPixels(const ui::Image& image) {
    long count = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const Color c = image.colorAtPixel(x, y);
            const double high = std::max({c.red(), c.green(), c.blue()});
            const double low = std::min({c.red(), c.green(), c.blue()});
            if (high - low > 0.25) ++count;
        }
    return count;
}

TEST_F(GlyphCoverageTest, EveryCharacterOfTheSampleDataHasAGlyphInEveryShippedFont) {
    const auto strings = sampleStrings();
    // The comments hold emoji, symbols, Cyrillic and Japanese.
    ASSERT_GT(strings.size(), 100u);
    ASSERT_TRUE(std::any_of(strings.begin(), strings.end(),
                            [](const auto& s) { return s.second.find("✨") != std::string::npos; }));
    for (const auto& name : kShippedFontNames) {
        const Font font = Font::fontWithName(name, 17).value();
        for (const auto& [file, text] : strings)
            EXPECT_EQ(GraphicsContext::unknownGlyphCount(text, font), 0) << name << ", " << file << ": " << text;
    }
}

TEST_F(GlyphCoverageTest, ACharacterNoFontHasIsCounted) {
    const Font font = Font::systemFontOfSize(17);
    // U+10FFFD is a private-use code point no font draws.
    EXPECT_EQ(GraphicsContext::unknownGlyphCount("a\U0010FFFDb", font), 1);
    EXPECT_EQ(GraphicsContext::unknownGlyphCount("\U0010FFFD \U0010FFFD", font), 2);
    EXPECT_EQ(GraphicsContext::unknownGlyphCount("Tenlines", font), 0);
    EXPECT_EQ(GraphicsContext::unknownGlyphCount("", font), 0);
}

// Emoji come from the colour emoji font and Cairo paints its bitmaps in
// colour; a missing glyph's box, or an outline emoji, would be black on white.
TEST_F(GlyphCoverageTest, EmojiAreDrawnInColour) {
    for (const std::string text : {"✨", "😍", "🙋‍♀️", "☀️", "🚀"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GraphicsContext::unknownGlyphCount(text, Font::systemFontOfSize(48)), 0);
        EXPECT_GT(colouredPixels(*drawn(text)), 200);
    }
    // The measure itself: black text in a shipped face has no coloured pixel.
    EXPECT_EQ(colouredPixels(*drawn("Tenlines")), 0);
}

// Only the characters the shipped face lacks come from another font: the
// words around an emoji keep the shipped face's measure.
TEST_F(GlyphCoverageTest, TextAroundAnEmojiStaysInTheShippedFace) {
    for (const auto& name : kShippedFontNames) {
        SCOPED_TRACE(name);
        const Font font = Font::fontWithName(name, 20).value();
        const std::string words = "The beams of light are perfect ";
        const double whole = GraphicsContext::sizeOfText(words + "✨", font, 0, 1).width;
        const double apart =
            GraphicsContext::sizeOfText(words, font, 0, 1).width + GraphicsContext::sizeOfText("✨", font, 0, 1).width;
        EXPECT_NEAR(whole, apart, 0.5);
    }
}

}  // namespace
