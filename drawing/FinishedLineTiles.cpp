#include "drawing/FinishedLineTiles.h"

#include "drawing/LineGeometry.h"

void FinishedLineTiles::copyInto(ui::GraphicsContext& tile, const ui::Rect& tileRect,
                                 const std::vector<LineGeometry>& lines, const DrawLine& drawLine) {
    const ui::GraphicsContext::TilePlace& place = *tile.tilePlace();
    auto found = tiles_.find(place);
    if (found == tiles_.end()) {
        if (tiles_.size() >= kMostTiles) tiles_.clear();
        found = tiles_.emplace(place, KeptTile(place)).first;
    }
    KeptTile& kept = found->second;
    for (std::size_t index = kept.lines; index < lines.size(); ++index) {
        const LineGeometry& line = lines[index];
        if (!line.reaches(tileRect)) continue;
        kept.undo.push_back({index, kept.pixels});
        if (kept.undo.size() > kUndoDepth) {
            kept.undoFloor = kept.undo.front().line + 1;
            kept.undo.erase(kept.undo.begin());
        }
        kept.pixels.draw([&](ui::GraphicsContext& into) { drawLine(into, line); });
    }
    kept.lines = lines.size();
    kept.pixels.copyInto(tile);
}

void FinishedLineTiles::linesRemovedFrom(std::size_t count) {
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        KeptTile& kept = it->second;
        if (kept.lines <= count) {
            ++it;
            continue;
        }
        // Without the copy from before a removed line that reached the tile,
        // the tile is drawn again when it is next shown.
        if (count < kept.undoFloor) {
            it = tiles_.erase(it);
            continue;
        }
        // The pixels from before the first removed line that reached the
        // tile: the removed lines before that one did not reach it.
        while (!kept.undo.empty() && kept.undo.back().line >= count) {
            kept.pixels = std::move(kept.undo.back().pixels);
            kept.undo.pop_back();
        }
        kept.lines = count;
        ++it;
    }
}
