#include "platform/core/Color.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using ui::Color;

// The text form is what the sketch server stores for a line's colour, so it
// must not drift.
TEST(Color, TextFormHasFourComponentsOfAtMostThreeDecimals) {
    struct Case {
        Color color;
        std::string expected;
    };
    const Case cases[] = {
        {Color::blackColor(), "rgba(0, 0, 0, 1)"},
        {Color::whiteColor(), "rgba(1, 1, 1, 1)"},
        {Color::clearColor(), "rgba(0, 0, 0, 0)"},
        {Color(1, 0.5, 0.25, 1), "rgba(1, 0.5, 0.25, 1)"},
        {Color::lightGrayColor(), "rgba(0.667, 0.667, 0.667, 1)"},
        {Color::systemBlueColor(), "rgba(0, 0.478, 1, 1)"},
        {Color(0.0004, 0.0005, 0.9996, 0.12345), "rgba(0, 0.001, 1, 0.123)"},
        {Color(-0.0001, 0, 0, 1), "rgba(0, 0, 0, 1)"},
        {Color(0.1, 0.2, 0.3, 0.4), "rgba(0.1, 0.2, 0.3, 0.4)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.toString(), c.expected);
    }
}

// A line's colour comes back from the sketch server in that text form.
TEST(Color, TheTextFormReadsBackAndNothingElseDoes) {
    for (const Color& color : {Color::blackColor(), Color(1, 0.5, 0.25, 1), Color(0.1, 0.2, 0.3, 0.4)})
        EXPECT_EQ(Color::fromString(color.toString()), color) << color.toString();
    EXPECT_EQ(Color::fromString("rgba(0.667,0.667,0.667,1)"), Color(0.667, 0.667, 0.667, 1));
    for (const char* text : {"", "rgba()", "rgba(0, 0, 0)", "rgba(0, 0, 0, 1, 1)", "rgba(0, 0, 0, 2)",
                             "rgba(-0.5, 0, 0, 1)", "rgba(0, 0, 0, 1) ", "rgb(0, 0, 0, 1)", "rgba(nan, 0, 0, 1)",
                             "rgba(0 , 0, 0, 1)", "rgba(1e0, 0, 0, 1)"})
        EXPECT_EQ(Color::fromString(text), std::nullopt) << text;
}

}  // namespace
