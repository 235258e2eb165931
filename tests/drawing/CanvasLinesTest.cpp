// The canvas's lines on their own: sequences of begin, append, finish, drop,
// remove-last and new base lines, after each of which the lines, their
// geometry, the settled strokes and the kept tiles must agree, and the
// rectangles each change reports must hold every pixel it changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/CanvasLines.h"
#include "drawing/LineGeometry.h"
#include "drawing/LineRenderer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/ImageContext.h"
#include "support/TestLines.h"
#include "support/ToolkitEnvironment.h"

namespace {

constexpr ui::Size kCanvas{256, 256};

// Where a finger drawing the whole sequence is at step `step`: loops over
// most of the canvas, so each line crosses the ones before it.
ui::Point pointAt(long step) { return {128 + 100 * std::cos(step * 0.07), 128 + 100 * std::sin(step * 0.11)}; }

// Lines already on the sketch, `count` of them, the first of several pieces.
std::vector<std::shared_ptr<const Line>> someBaseLines(int count) {
    std::vector<std::shared_ptr<const Line>> lines;
    for (int line = 0; line < count; ++line) {
        std::vector<ui::Point> points;
        const int length = line == 0 ? 600 : 30;
        for (int i = 0; i < length; ++i) points.push_back({20 + 210.0 * i / length, 40.0 + 60 * line + (i % 7) * 3});
        lines.push_back(test::lineOf(points, ui::Color(0.2, 0.5 + 0.2 * line, 0.3, 1), 5 + 2 * line));
    }
    return lines;
}

enum class Kind { Begin, Append, Finish, Drop, RemoveLast, SetBaseLines };

struct Op {
    Kind kind;
    // Points appended (Append), base lines set (SetBaseLines).
    int count = 0;
    // The alpha of a line begun: a translucent line is one piece.
    double alpha = 1;
};

Op begin(double alpha = 1) { return {Kind::Begin, 0, alpha}; }
Op append(int points) { return {Kind::Append, points}; }
Op finish() { return {Kind::Finish}; }
Op drop() { return {Kind::Drop}; }
Op removeLast() { return {Kind::RemoveLast}; }
Op setBaseLines(int count) { return {Kind::SetBaseLines, count}; }

struct Case {
    std::string name;
    std::vector<Op> ops;
    // How many finished lines are left, and the points of the line in
    // progress (0: none), at the end.
    std::size_t lines;
    std::size_t currentPoints;
};

void PrintTo(const Case& sequence, std::ostream* into) { *into << sequence.name; }

// A picture of the canvas drawn tile by tile, as the canvas is drawn.
std::shared_ptr<const ui::Image> pictureOf(
    const std::function<void(ui::GraphicsContext& tile, const ui::Rect& tileRect)>& drawTile) {
    ui::GraphicsBeginImageContextWithOptions(kCanvas, false, 1);
    ui::GraphicsGetCurrentContext()->drawInTiles({{0, 0}, kCanvas}, drawTile);
    auto picture = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return picture;
}

// What stroking the lines gives, from geometry made afresh: the base lines,
// the finished lines, then the line in progress but for its last piece
// unless `withLastPiece`.
std::shared_ptr<const ui::Image> expectedPicture(const CanvasLines& lines, bool withLastPiece) {
    std::vector<std::shared_ptr<const Line>> finished(lines.baseLines().begin(), lines.baseLines().end());
    finished.insert(finished.end(), lines.lines().begin(), lines.lines().end());
    return pictureOf([&](ui::GraphicsContext& tile, const ui::Rect& tileRect) {
        for (const auto& line : finished) {
            const LineGeometry geometry(line);
            for (const auto& piece : geometry.pieces()) strokePiece(tile, geometry, piece, tileRect);
        }
        if (!lines.currentLine()) return;
        const LineGeometry current(lines.currentLine());
        const std::size_t end = current.pieces().size() - (withLastPiece ? 0 : 1);
        for (std::size_t piece = 0; piece < end; ++piece) strokePiece(tile, current, current.pieces()[piece], tileRect);
    });
}

// The settled strokes as the kept tiles give them.
std::shared_ptr<const ui::Image> keptPicture(CanvasLines& lines) {
    return pictureOf([&](ui::GraphicsContext& tile, const ui::Rect& tileRect) {
        lines.copySettledInto(tile, tileRect, [&](ui::GraphicsContext& into, const SettledStroke& stroke) {
            strokePiece(into, *stroke.line, stroke.line->pieces()[stroke.piece], tileRect);
        });
    });
}

// Every pixel that differs between `before` and `after` (at scale 1) lies in
// a tile that one of `changed` meets: the canvas damages whole tiles, and
// within a tile a stroke's pixels can change with any part of its path.
::testing::AssertionResult changesLieWithin(const ui::Image& before, const ui::Image& after,
                                            const std::vector<ui::Rect>& changed) {
    constexpr int kTile = ui::GraphicsContext::kTileSize;
    for (int y = 0; y < after.pixelHeight(); ++y)
        for (int x = 0; x < after.pixelWidth(); ++x) {
            const std::size_t index = static_cast<std::size_t>(y * after.pixelWidth() + x);
            if (before.pixels()[index] == after.pixels()[index]) continue;
            bool within = false;
            for (const auto& rect : changed) {
                const auto columns = ui::GraphicsContext::tilesCovering(0, rect.minX(), rect.maxX());
                const auto rows = ui::GraphicsContext::tilesCovering(0, rect.minY(), rect.maxY());
                within = within || (columns.first <= x / kTile && x / kTile < columns.last && rows.first <= y / kTile &&
                                    y / kTile < rows.last);
            }
            if (!within) return ::testing::AssertionFailure() << "pixel " << x << "," << y << " changed outside";
        }
    return ::testing::AssertionSuccess();
}

// The lines, their geometry and the settled strokes agree: the settled
// strokes are every piece of each base and finished line, then those of the
// line in progress but its last, in that order.
void expectInStep(const CanvasLines& lines) {
    ASSERT_EQ(lines.finishedGeometry().size(), lines.lines().size());
    ASSERT_EQ(lines.currentGeometry() != nullptr, lines.currentLine() != nullptr);
    std::size_t index = 0;
    const auto expectPieces = [&](const Line& line, const LineGeometry* geometry, std::size_t pieces) {
        for (std::size_t piece = 0; piece < pieces; ++piece, ++index) {
            ASSERT_LT(index, lines.settled().size());
            const SettledStroke& stroke = lines.settled()[index];
            EXPECT_EQ(&stroke.line->line(), &line) << "settled stroke " << index;
            if (geometry) {
                EXPECT_EQ(stroke.line.get(), geometry) << "settled stroke " << index;
            }
            EXPECT_EQ(stroke.piece, piece) << "settled stroke " << index;
        }
    };
    for (const auto& base : lines.baseLines()) expectPieces(*base, nullptr, LineGeometry(base).pieces().size());
    for (std::size_t line = 0; line < lines.lines().size(); ++line) {
        const LineGeometry& geometry = *lines.finishedGeometry()[line];
        EXPECT_EQ(&geometry.line(), lines.lines()[line].get());
        EXPECT_EQ(geometry.segmentCount(), lines.lines()[line]->points.size());
        expectPieces(*lines.lines()[line], &geometry, geometry.pieces().size());
    }
    if (const LineGeometry* current = lines.currentGeometry()) {
        EXPECT_EQ(&current->line(), lines.currentLine().get());
        EXPECT_EQ(current->segmentCount(), lines.currentLine()->points.size());
        expectPieces(*lines.currentLine(), current, current->pieces().size() - 1);
    }
    EXPECT_EQ(index, lines.settled().size());
}

class CanvasLinesTest : public test::ToolkitTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CanvasLinesTest, LinesGeometryAndKeptTilesStayInStep) {
    CanvasLines lines;
    long step = 0;
    // The state expected, followed alongside.
    std::size_t finished = 0, currentPoints = 0;
    for (std::size_t at = 0; at < GetParam().ops.size(); ++at) {
        SCOPED_TRACE("operation " + std::to_string(at));
        const Op& op = GetParam().ops[at];
        const auto before = expectedPicture(lines, true);
        std::vector<ui::Rect> changed;
        bool wholeCanvas = false;
        const auto lastLineBefore = lines.lines().empty() ? nullptr : lines.lines().back();
        const auto currentBefore = lines.currentLine();
        switch (op.kind) {
            case Kind::Begin: {
                const auto dropped = lines.beginLine(ui::Color(0.8, 0.1, 0.2, op.alpha), 4 + step % 3, pointAt(step));
                ++step;
                EXPECT_EQ(dropped.has_value(), currentPoints > 0);
                if (dropped) changed.push_back(*dropped);
                currentPoints = 1;
                break;
            }
            case Kind::Append:
                for (int i = 0; i < op.count; ++i) {
                    const std::size_t piecesBefore =
                        lines.currentGeometry() ? lines.currentGeometry()->pieces().size() : 0;
                    const auto appended = lines.appendPoint(pointAt(step++));
                    ASSERT_EQ(appended.has_value(), currentPoints > 0);
                    if (!appended) continue;
                    ++currentPoints;
                    EXPECT_EQ(appended->newPieceOverlap.has_value(),
                              lines.currentGeometry()->pieces().size() > piecesBefore);
                    if (appended->newPieceOverlap) changed.push_back(*appended->newPieceOverlap);
                    changed.push_back(appended->lastSegment);
                }
                break;
            case Kind::Finish: {
                const auto line = lines.finishLine();
                EXPECT_EQ(line != nullptr, currentPoints > 0);
                if (line) {
                    EXPECT_EQ(line, currentBefore);
                    ++finished;
                }
                currentPoints = 0;
                break;
            }
            case Kind::Drop: {
                const auto dropped = lines.dropLineInProgress();
                EXPECT_EQ(dropped.has_value(), currentPoints > 0);
                if (dropped) changed.push_back(*dropped);
                currentPoints = 0;
                break;
            }
            case Kind::RemoveLast: {
                const auto removed = lines.removeLastLine();
                EXPECT_EQ(removed.has_value(), finished > 0);
                if (removed) {
                    EXPECT_EQ(*removed, LineGeometry(lastLineBefore).bounds());
                    changed.push_back(*removed);
                    --finished;
                }
                EXPECT_EQ(lines.currentLine(), currentBefore);
                break;
            }
            case Kind::SetBaseLines:
                lines.setBaseLines(someBaseLines(op.count));
                EXPECT_EQ(lines.baseLines().size(), static_cast<std::size_t>(op.count));
                wholeCanvas = true;
                break;
        }
        ASSERT_EQ(lines.lines().size(), finished);
        ASSERT_EQ(lines.currentLine() ? lines.currentLine()->points.size() : 0, currentPoints);
        expectInStep(lines);
        const auto kept = keptPicture(lines), settled = expectedPicture(lines, false);
        EXPECT_EQ(test::differingPixels(*kept, *settled), 0) << test::firstDifference(*kept, *settled);
        if (!wholeCanvas) {
            EXPECT_TRUE(changesLieWithin(*before, *expectedPicture(lines, true), changed));
        }
    }
    EXPECT_EQ(lines.lines().size(), GetParam().lines);
    EXPECT_EQ(lines.currentLine() ? lines.currentLine()->points.size() : 0, GetParam().currentPoints);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CanvasLinesTest,
    ::testing::Values(
        Case{"BeginAppendFinish", {begin(), append(20), finish()}, 1, 0},
        Case{"RemoveWhenNothingIsLeft",
             {removeLast(), begin(), append(8), finish(), removeLast(), removeLast(), begin(), removeLast()},
             0,
             1},
        Case{"FinishDropAndAppendWithoutALine",
             {finish(), drop(), append(3), begin(), drop(), finish(), append(2)},
             0,
             0},
        Case{"BeginDropsTheLineInProgress", {begin(), append(300), begin(), append(20), finish()}, 1, 0},
        Case{"LongLinesSettleTheirPieces", {begin(), append(700), finish(), begin(), append(520), finish()}, 2, 0},
        // The settled pieces of the line in progress lie above the removed
        // line: they go and come back.
        Case{"RemoveWhileALineOfSeveralPiecesIsDrawn",
             {begin(), append(600), finish(), begin(), append(30), finish(), begin(), append(300), removeLast(),
              append(300), removeLast(), removeLast(), append(10)},
             0,
             611},
        Case{"TranslucentLinesAreOnePiece",
             {begin(0.5), append(400), finish(), begin(0.5), append(300), finish(), begin(), append(280), removeLast(),
              finish()},
             2,
             0},
        // More undos than the kept tiles have copies for: the tiles are drawn again.
        Case{"RemoveMoreThanTheUndoDepth",
             {begin(),      append(40),   finish(),     begin(),     append(40),   finish(),     begin(),
              append(40),   finish(),     begin(),      append(40),  finish(),     begin(),      append(40),
              finish(),     begin(),      append(40),   finish(),    removeLast(), removeLast(), removeLast(),
              removeLast(), removeLast(), removeLast(), removeLast()},
             0,
             0},
        // Base lines lie beneath and are never removed; new ones replace
        // them under the turn's lines, a line in progress included.
        Case{"BaseLinesStayBeneath",
             {setBaseLines(2), begin(), append(300), finish(), begin(), append(280), setBaseLines(1), removeLast(),
              removeLast(), append(5), finish(), setBaseLines(0)},
             1,
             0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
