#include "drawing/LineGeometry.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/Line.h"

namespace {

constexpr std::size_t kPiece = LineGeometry::kSegmentsPerPiece;

std::shared_ptr<Line> lineOf(const std::vector<ui::Point>& points, double alpha = 1, double width = 6) {
    auto line = std::make_shared<Line>();
    line->points = points;
    line->width = width;
    line->color = ui::Color(0.2, 0.4, 0.6, alpha);
    return line;
}

// Steps of `step` points to the right, `count` points in all.
std::vector<ui::Point> straight(std::size_t count, double step) {
    std::vector<ui::Point> points;
    for (std::size_t i = 0; i < count; ++i) points.push_back({10 + i * step, 50});
    return points;
}

double pathLength(const std::vector<ui::Point>& points, std::size_t from, std::size_t to) {
    double length = 0;
    for (std::size_t i = from; i < to; ++i) length += std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
    return length;
}

struct PieceCase {
    const char* name;
    std::size_t points;
    double step;
    double alpha;
    std::size_t pieces;
};

class LineGeometryPieceTest : public ::testing::TestWithParam<PieceCase> {};

// The pieces' own segments follow one another without gap; each piece after
// the first also strokes the end of the one before: at least a segment and
// kPieceOverlap points of it.
TEST_P(LineGeometryPieceTest, PiecesCoverTheLineAndOverlapAtTheirJoins) {
    const auto& c = GetParam();
    const auto line = lineOf(straight(c.points, c.step), c.alpha);
    const LineGeometry geometry(line);
    const auto& pieces = geometry.pieces();
    ASSERT_EQ(pieces.size(), c.pieces);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::size_t ownFirst = k * kPiece;
        EXPECT_EQ(pieces[k].endSegment, std::min(c.points, c.alpha < 1 ? c.points : ownFirst + kPiece)) << k;
        if (k == 0) {
            EXPECT_EQ(pieces[k].firstSegment, 0u);
            continue;
        }
        ASSERT_LT(pieces[k].firstSegment, ownFirst) << k;
        const std::size_t start = pieces[k].firstPoint();
        EXPECT_TRUE(start == 0 || pathLength(line->points, start, ownFirst - 1) >= LineGeometry::kPieceOverlap) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineGeometryPieceTest,
    ::testing::Values(PieceCase{"OnePoint", 1, 1, 1, 1}, PieceCase{"OnePiece", kPiece, 1, 1, 1},
                      PieceCase{"OneSegmentIntoASecondPiece", kPiece + 1, 1, 1, 2},
                      PieceCase{"LongStepsOverlapByOneSegment", 3 * kPiece + 7, 5, 1, 4},
                      PieceCase{"ShortStepsOverlapByLength", 2 * kPiece + 1, 0.1, 1, 3},
                      PieceCase{"TranslucentIsOnePiece", 3 * kPiece, 1, 0.5, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Points repeated at a turn are all at the turn: each reaches as far as the
// turn's miter, as a single point there would.
TEST(LineGeometryTest, RepeatedPointsAtATurnReachAsTheTurnDoes) {
    const std::vector<ui::Point> single{{0, 0}, {40, 0}, {10, 15}};
    std::vector<ui::Point> repeated{{0, 0}, {40, 0}, {40, 0}, {40, 0}};
    auto line = lineOf(repeated);
    LineGeometry geometry(line);
    // Nothing after them yet: an end.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(geometry.reachAt(i), 3) << i;
    line->points.push_back({10, 15});
    geometry.update();
    const LineGeometry reference(lineOf(single));
    EXPECT_GT(reference.reachAt(1), 3);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(geometry.reachAt(i), reference.reachAt(1)) << i;
}

// A piece that is no longer the last never changes what it reaches, however
// the line goes on: its pixels may be kept. Here a piece ends amid points
// held still at a sharp turn, whose miter the points after it decide.
TEST(LineGeometryTest, ASettledPieceReachesTheSameWhateverFollows) {
    std::vector<ui::Point> points;
    for (std::size_t i = 0; i + 10 < kPiece; ++i) points.push_back({20.0 + (i % 2) * 30, 20.0 + i * 0.5});
    const ui::Point turn = points.back();
    while (points.size() < kPiece + 10) points.push_back(turn);
    auto line = lineOf(points, 1, 8);
    LineGeometry geometry(line);
    ASSERT_EQ(geometry.pieces().size(), 2u);
    const LineGeometry::Piece settled = geometry.pieces()[0];

    // Which segments reach each of a grid of small squares around the turn.
    const auto reached = [&](const LineGeometry::Piece& piece) {
        std::vector<bool> result;
        for (double y = turn.y - 60; y < turn.y + 60; y += 3)
            for (double x = turn.x - 60; x < turn.x + 60; x += 3)
                for (std::size_t segment = piece.firstSegment; segment < piece.endSegment; ++segment)
                    result.push_back(geometry.segmentReaches(piece, segment, {x, y, 3, 3}));
        return result;
    };
    const auto before = reached(settled);
    // Back at a sharp angle, so the turn mitres far out.
    line->points.push_back({turn.x - 20, turn.y + 12});
    geometry.update();
    EXPECT_GT(geometry.reachAt(kPiece - 11), 4);
    EXPECT_EQ(reached(geometry.pieces()[0]), before);
}

}  // namespace
