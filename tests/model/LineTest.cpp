/*
 * Checks the values a default line starts with and the JSON text that Line::pointsToArray makes
 * from a list of points. The table compares the dumped text exactly, so point order, spacing and
 * the printed digits are all pinned. A last test parses the text and compares the numbers again as
 * floats.
 */
#include "model/Line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

TEST(LineTest, StartsOpaqueBlackWithNoPointsAndWidthThree) {
    const Line line;
    EXPECT_EQ(line.color, ui::Color(0, 0, 0, 1));
    EXPECT_TRUE(line.points.empty());
    EXPECT_EQ(line.width, 3.0);
}

struct PointsCase {
    // Becomes part of the test's name through the generator under the table, so it must be unique
    // and hold only letters, digits or underscores.
    const char* name;
    std::vector<ui::Point> points;
    const char* json;
};

class PointsToArrayTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointsToArrayTest, SerialisesAsCompactPairsOfFloats) {
    EXPECT_EQ(Line::pointsToArray(GetParam().points).dump(), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointsToArrayTest,
    ::testing::Values(
        PointsCase{"Empty", {}, "[]"},
        PointsCase{"OrderAndXBeforeY", {{1, 2}, {3, 4}, {5, 6}}, "[[1.0,2.0],[3.0,4.0],[5.0,6.0]]"},
        PointsCase{"ExactFloatsUnchanged", {{10.5, 20.25}}, "[[10.5,20.25]]"},
        // 0.1 has no exact float; the nearest one prints as 0.1 again.
        PointsCase{"NearestFloatPrintsShortest", {{0.1, 1.0 / 3}}, "[[0.1,0.33333334]]"},
        // 16777217 is not a float: it rounds to the even neighbour 16777216.
        PointsCase{"RoundsToNearestFloat", {{16777217.0, 0.30000001192092896}}, "[[16777216.0,0.3]]"},
        PointsCase{"NegativeAndOffCanvas", {{-12.75, 4000.5}}, "[[-12.75,4000.5]]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointsToArrayTest, NumbersReadBackAsTheNarrowedFloats) {
    const std::vector<ui::Point> points{{0.1, 2.7182818284}, {123.456, -0.001}};
    const auto text = Line::pointsToArray(points).dump();
    const auto parsed = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(parsed.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(parsed[i].size(), 2u);
        // Both sides are narrowed because the parser gives the double nearest to the text: "0.1"
        // reads as the double 0.1, while the float behind it is about 0.1000000015.
        EXPECT_EQ(static_cast<float>(parsed[i][0].get<double>()), static_cast<float>(points[i].x));
        EXPECT_EQ(static_cast<float>(parsed[i][1].get<double>()), static_cast<float>(points[i].y));
    }
}

}  // namespace
