#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/TileRaster.h"

class LineGeometry;

// The canvas's finished lines drawn tile by tile and kept, so a repaint
// copies a tile instead of stroking every line again: a finger move repaints
// a tile at the cost of the line in progress alone, and an undo puts back the
// pixels a tile had before the removed line. A kept tile holds exactly what
// stroking the lines into the tile gives, since it is drawn by the same
// strokes in the same order.
//
// The finished lines only grow at the end and shrink at the end (undo), so a
// tile that holds the first n lines is caught up by drawing the lines after
// them; for undo each tile keeps its pixels from before each of the last
// kUndoDepth lines that reached it.
class FinishedLineTiles {
public:
    static constexpr std::size_t kUndoDepth = 3;
    // Kept tiles are 16 KB each, with their undo copies; when the canvas has
    // been drawn at so many places (other scales, other offsets) all are
    // dropped and drawn again as needed.
    static constexpr std::size_t kMostTiles = 4096;

    using DrawLine = std::function<void(ui::GraphicsContext& into, const LineGeometry& line)>;

    // Sets the pixels of the tile `tile` draws (a drawInTiles tile context;
    // `tileRect` its rectangle, the canvas's own space) to those of `lines`,
    // the finished lines oldest first, drawing those the kept tile lacks
    // with `drawLine`.
    void copyInto(ui::GraphicsContext& tile, const ui::Rect& tileRect, const std::vector<LineGeometry>& lines,
                  const DrawLine& drawLine);
    // The finished lines from `count` on are gone (an undo).
    void linesRemovedFrom(std::size_t count);

private:
    // The pixels of one tile before a line reached it.
    struct Before {
        std::size_t line;
        ui::TileRaster pixels;
    };
    struct KeptTile {
        explicit KeptTile(const ui::GraphicsContext::TilePlace& place) : pixels(place) {}

        ui::TileRaster pixels;
        // How many of the first finished lines `pixels` holds.
        std::size_t lines = 0;
        // Newest last; at most kUndoDepth.
        std::vector<Before> undo;
        // The lines below this one that reached the tile have no undo copy.
        std::size_t undoFloor = 0;
    };

    std::map<ui::GraphicsContext::TilePlace, KeptTile> tiles_;
};
