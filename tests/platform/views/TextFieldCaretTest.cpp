// A text field's caret stands out from the field it is in, whatever the tint
// of the bar or view around it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/CaretPixels.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;

// The toolbar's bar tint in the pixel test, and the superview colour in one colour case, where a
// rounded field must not take it for its own background.
const Color kBarColor{0.46, 0.43, 0.81, 1};

class TextFieldCaretTest : public test::ToolkitTest {
protected:
    // A failed ASSERT leaves the test body early, perhaps with the field still being edited, so
    // the first responder is resigned here, before the base fixture tears down.
    void TearDown() override {
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        ToolkitTest::TearDown();
    }
};

// One field in its nest of views, and the caret colour expected of it.
struct ColorCase {
    std::string name;
    Color tint;
    Color textColor;
    ui::TextField::BorderStyle border;
    std::vector<std::optional<Color>> backgrounds;  // of the field, then of each superview outwards
    Color caret;
};

// googletest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class CaretColorTest : public TextFieldCaretTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(CaretColorTest, TheCaretTakesTheFirstColourThatStandsOutFromTheBackground) {
    const ColorCase& c = GetParam();
    std::shared_ptr<ui::View> outer;
    auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 200, 30));
    field->setBorderStyle(c.border);
    field->setTextColor(c.textColor);
    // Takes the first entry as the field's own background, so a case must list at least one; at()
    // throws on an empty list.
    field->setBackgroundColor(c.backgrounds.at(0));
    std::shared_ptr<ui::View> inner = field;
    // Wraps the tree built so far in one more view per pass, so `inner` ends as the outermost
    // view. With {nullopt, kBarColor} that is one superview; with a single entry the loop does not
    // run and `inner` stays the field.
    for (std::size_t i = 1; i < c.backgrounds.size(); ++i) {
        auto superview = ui::View::create({0, 0, 300, 100});
        superview->setBackgroundColor(c.backgrounds[i]);
        superview->addSubview(inner);
        inner = superview;
    }
    // Set on the outermost view, so a nested field has to inherit the tint; with a single
    // background it is the field's own.
    inner->setTintColor(c.tint);
    EXPECT_EQ(field->caretColor(), c.caret);
}

const Color kWhite = Color::whiteColor();
const Color kBlack = Color::blackColor();
const Color kBlue = Color::systemBlueColor();
using Border = ui::TextField::BorderStyle;

// The cases walk the order of choice: the tint, then the text colour, then black or white. A white
// tint with 0.9 grey text on a rounded field fails twice and ends at black; on a 0.1 grey view the
// white tint already stands out and stays. The names become test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretColorTest,
    ::testing::Values(
        ColorCase{"TheDefaultTintOnARoundedField", kBlue, kBlack, Border::RoundedRect, {std::nullopt}, kBlue},
        ColorCase{"AWhiteTintOnARoundedField", kWhite, kBlack, Border::RoundedRect, {std::nullopt, kBarColor}, kBlack},
        ColorCase{"ALightTextTooFallsBackToBlack",
                  kWhite,
                  Color(0.9, 0.9, 0.9, 1),
                  Border::RoundedRect,
                  {std::nullopt},
                  kBlack},
        ColorCase{
            "AWhiteTintOnADarkView", kWhite, kBlack, Border::None, {std::nullopt, Color(0.1, 0.1, 0.1, 1)}, kWhite},
        ColorCase{"ADarkTintOnADarkViewTakesTheText",
                  Color(0.15, 0.15, 0.2, 1),
                  kWhite,
                  Border::None,
                  {std::nullopt, Color(0.1, 0.1, 0.1, 1)},
                  kWhite},
        ColorCase{"ADarkTintAndTextOnADarkViewFallBackToWhite",
                  Color(0.15, 0.15, 0.2, 1),
                  kBlack,
                  Border::None,
                  {Color(0.1, 0.1, 0.1, 1)},
                  kWhite},
        // Half white over black is mid grey, from which a grey tint does not stand out.
        ColorCase{"ATranslucentFieldIsSeenOverWhatIsBelow",
                  Color(0.5, 0.5, 0.5, 1),
                  kBlack,
                  Border::None,
                  {Color(1, 1, 1, 0.5), std::nullopt, kBlack},
                  kBlack},
        ColorCase{"NoOpaqueBackgroundKeepsTheTint",
                  kWhite,
                  kBlack,
                  Border::None,
                  {std::nullopt, Color(1, 1, 1, 0.5)},
                  kWhite}),
    [](const auto& info) { return info.param.name; });

struct PixelCase {
    double scale;
    std::string text;
};

// The quotes keep an empty text visible in the output.
void PrintTo(const PixelCase& c, std::ostream* os) { *os << "\"" << c.text << "\" at scale " << c.scale; }

// A test name cannot hold a point, so the scale is written in hundredths: "Lo" at 1.25 gives
// Text_Scale125. Two scales that agree in their hundredths would clash.
std::string pixelCaseName(const ::testing::TestParamInfo<PixelCase>& info) {
    std::string scale = std::to_string(static_cast<int>(info.param.scale * 100));
    // Both literals decay to plain char pointers, so one operand must be a std::string for + to
    // join them.
    return (info.param.text.empty() ? "Placeholder" : "Text") + std::string("_Scale") + scale;
}

// Pairs each scale with an empty field, whose caret stands at the start over the placeholder, and
// with a short text, whose caret stands after it.
std::vector<PixelCase> pixelCases() {
    std::vector<PixelCase> cases;
    for (double scale : test::windowScales())
        for (const char* text : {"", "Lo"}) cases.push_back({scale, text});
    return cases;
}

class CaretPixelTest : public TextFieldCaretTest, public ::testing::WithParamInterface<PixelCase> {};

// A rounded field in a toolbar whose items are white, as the application's
// toolbars are, at a fractional place: the caret is a bar as tall as the
// text that stands out from the field's white in every row.
TEST_P(CaretPixelTest, AFieldInAWhiteTintedToolbarShowsADarkCaret) {
    // The scale is set before the window is made, so window, layout and snapshots all belong to
    // this case's scale.
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, GetParam().scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    auto window = ToolkitEnvironment::makeScreenWindow();
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0.3, 200.2, 375, ui::Toolbar::kHeight));
    toolbar->setBarTintColor(kBarColor);
    toolbar->setTintColor(kWhite);
    window->addSubview(toolbar);
    auto field = std::make_shared<ui::TextField>(ui::Rect(0, 0, 240, 32));
    field->setBorderStyle(Border::RoundedRect);
    field->setPlaceholder("Add a comment");
    const auto font = ui::Font::fontWithName("Avenir Book", 16);
    ASSERT_TRUE(font);
    field->setFont(*font);
    // Set before the first snapshot, so the text or placeholder is in both pictures and does not
    // count as a difference.
    field->setText(GetParam().text);
    toolbar->setItems({ui::BarButtonItem::withCustomView(field), ui::BarButtonItem::flexibleSpace()});
    ASSERT_TRUE(ToolkitEnvironment::settle());
    screen.displayAll();
    // The picture without a caret, taken once layout has settled; the second picture is compared
    // with it to find the caret.
    const auto notEditing = screen.snapshot();

    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    screen.displayAll();
    const auto editing = screen.snapshot();

    // In points; the checks below multiply by the scale, because the caret is measured in device
    // pixels.
    const ui::Rect shown = field->convertRectToView(field->bounds(), nullptr);
    const test::CaretPixels caret(*notEditing, *editing, shown);
    ASSERT_FALSE(caret.empty()) << "the caret shows";
    const double scale = GetParam().scale;
    // At least the font's 16 points: 32 pixels at scale 2.
    EXPECT_GE(caret.height(), font->pointSize() * scale) << caret.describe();
    // Three points, with two pixels to spare for edges that fall between device pixels: 8 pixels
    // at scale 2.
    EXPECT_LE(caret.width(), 3 * scale + 2) << caret.describe() << ": a thin bar";
    // The right edge must lie within 10 points of the field's left side when it is empty, or 35
    // with "Lo", which leaves room for the two letters.
    EXPECT_LT(caret.right, (shown.minX() + 10 + (GetParam().text.empty() ? 0 : 25)) * scale)
        << caret.describe() << ": at the start of the field, or after the text";
    // Uses the field's own contrast limit, so the pixels are held to the same measure as the
    // choice of colour. A single faint row fails the test.
    const auto faint = caret.faintRows(kWhite, ui::TextField::kCaretContrast);
    EXPECT_TRUE(faint.empty()) << caret.describe() << ": " << faint.size()
                               << " rows hardly differ from white, from row " << (faint.empty() ? 0 : faint.front());
}

INSTANTIATE_TEST_SUITE_P(Scales, CaretPixelTest, ::testing::ValuesIn(pixelCases()), pixelCaseName);

}  // namespace
