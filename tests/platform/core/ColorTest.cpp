#include "platform/core/Color.h"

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

}  // namespace
