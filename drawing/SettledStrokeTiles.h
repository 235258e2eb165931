#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/TileRaster.h"

class LineGeometry;

// A stroke of the canvas that no longer changes: a piece of a base line or a
// finished line, or of the line in progress other than its last.
struct SettledStroke {
    std::shared_ptr<const LineGeometry> line;
    // Which of the line's pieces.
    std::size_t piece;
};

// The canvas's settled strokes drawn tile by tile and kept, so a repaint
// copies a tile instead of stroking every line again: a finger move repaints
// a tile at the cost of the last piece of the line in progress alone, and an
// undo puts back the pixels a tile had before the removed line. A kept tile
// holds exactly what stroking the strokes into the tile gives, since it is
// drawn by the same strokes in the same order.
//
// The settled strokes only grow at the end and shrink at the end (an undo,
// a cancelled line; new base lines, the first strokes, take them all out
// and put them back), so a tile that holds the first n strokes is caught up
// by drawing the strokes after them; for undo each tile keeps its pixels
// from before each of the last kUndoDepth lines that reached it.
//
// Tiles are kept for one grid at a time: the places of the tiles of the
// canvas at one scale and one alignment to the device pixels. A canvas
// drawn on another grid (moving by fractions of a pixel in an animation, or
// drawn into a picture at another scale) drops them and keeps that grid's,
// so they never hold more than one canvas's worth: 16 KB a tile and its
// undo copies.
class SettledStrokeTiles {
public:
    // Three undos and the line in progress.
    static constexpr std::size_t kUndoDepth = 4;
    using DrawStroke = std::function<void(ui::GraphicsContext& into, const SettledStroke& stroke)>;

    // Sets the pixels of the tile `tile` draws (a drawInTiles tile context;
    // `tileRect` its rectangle, the canvas's own space) to those of
    // `strokes`, oldest first, drawing those the kept tile lacks with
    // `drawStroke`.
    void copyInto(ui::GraphicsContext& tile, const ui::Rect& tileRect, const std::vector<SettledStroke>& strokes,
                  const DrawStroke& drawStroke);
    // The settled strokes from `count` on are gone.
    void strokesRemovedFrom(std::size_t count);

private:
    // The pixels of one tile before the first stroke of a line that reached it.
    struct Before {
        std::size_t stroke;
        const LineGeometry* line;
        ui::TileRaster pixels;
    };
    struct KeptTile {
        explicit KeptTile(const ui::GraphicsContext::TilePlace& place) : pixels(place) {}

        ui::TileRaster pixels;
        // How many of the first settled strokes `pixels` holds.
        std::size_t strokes = 0;
        // Newest last; at most kUndoDepth.
        std::vector<Before> undo;
        // The strokes below this one that reached the tile have no undo copy.
        std::size_t undoFloor = 0;
    };

    // The tiles of one grid have the same transform but for whole tiles of
    // offset: the transform's linear part and its offset within a tile.
    struct Grid {
        double xx, yx, xy, yy, x0, y0;
        bool operator==(const Grid&) const = default;
    };
    static Grid gridOf(const ui::GraphicsContext::TilePlace& place);

    Grid grid_{};
    std::map<ui::GraphicsContext::TilePlace, KeptTile> tiles_;
};
