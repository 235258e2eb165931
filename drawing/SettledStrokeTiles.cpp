/*
 * Brings a kept tile up to date with the stroke list and copies it out, and rolls tiles back when
 * strokes at the end go. Each tile counts the strokes it has taken in, and copyInto looks at that
 * count alone. strokesRemovedFrom must therefore run before other strokes take the removed places,
 * or the old pixels would pass for the new strokes.
 */
#include "drawing/SettledStrokeTiles.h"

#include <cmath>

#include "drawing/LineGeometry.h"

void SettledStrokeTiles::copyInto(ui::GraphicsContext& tile, const ui::Rect& tileRect,
                                  const std::vector<SettledStroke>& strokes, const DrawStroke& drawStroke) {
    const ui::GraphicsContext::TilePlace& place = *tile.tilePlace();
    if (const Grid grid = gridOf(place); !(grid == grid_)) {
        tiles_.clear();
        grid_ = grid;
    }
    auto found = tiles_.find(place);
    if (found == tiles_.end()) found = tiles_.emplace(place, KeptTile(place)).first;
    KeptTile& kept = found->second;
    for (std::size_t index = kept.strokes; index < strokes.size(); ++index) {
        const SettledStroke& stroke = strokes[index];
        const LineGeometry& line = *stroke.line;
        if (!line.pieceReaches(line.pieces()[stroke.piece], tileRect)) continue;
        // Pieces of one line share a single copy, taken before the first of them that reached the
        // tile.
        if (kept.undo.empty() || kept.undo.back().line != &line) {
            kept.undo.push_back({index, &line, kept.pixels});
            if (kept.undo.size() > kUndoDepth) {
                // Dropping the copy for stroke 5 sets the floor to 6, so a later removal down to 5
                // or fewer strokes discards the tile.
                kept.undoFloor = kept.undo.front().stroke + 1;
                kept.undo.erase(kept.undo.begin());
            }
        }
        kept.pixels.draw([&](ui::GraphicsContext& into) { drawStroke(into, stroke); });
    }
    kept.strokes = strokes.size();
    kept.pixels.copyInto(tile);
}

void SettledStrokeTiles::strokesRemovedFrom(std::size_t count) {
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        KeptTile& kept = it->second;
        if (kept.strokes <= count) {
            ++it;
            continue;
        }
        // Without the copy from before a removed stroke that reached the
        // tile, the tile is drawn again when it is next shown.
        if (count < kept.undoFloor) {
            it = tiles_.erase(it);
            continue;
        }
        // The pixels from before the first removed stroke that reached the
        // tile: the removed strokes before that one did not reach it.
        while (!kept.undo.empty() && kept.undo.back().stroke >= count) {
            kept.pixels = std::move(kept.undo.back().pixels);
            kept.undo.pop_back();
        }
        // The next copyInto resumes drawing from this stroke.
        kept.strokes = count;
        ++it;
    }
}

SettledStrokeTiles::Grid SettledStrokeTiles::gridOf(const ui::GraphicsContext::TilePlace& place) {
    constexpr double kTile = ui::GraphicsContext::kTileSize;
    // Rounding down keeps negative offsets in range too: -1 and kTile - 1 give the same result, so
    // tiles on either side of the origin share a grid.
    const auto withinTile = [kTile](double offset) { return offset - kTile * std::floor(offset / kTile); };
    return {place.xx, place.yx, place.xy, place.yy, withinTile(place.x0), withinTile(place.y0)};
}
