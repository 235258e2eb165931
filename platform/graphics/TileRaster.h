#pragma once

#include <functional>

#include "platform/graphics/GraphicsContext.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// The pixels of one tile of GraphicsContext::drawInTiles at one place, kept
// by a drawing so it can copy them into the tile again rather than draw it
// anew. Drawing onto a raster gives exactly the pixels drawing into the tile
// itself gives. Copying a raster copies its pixels.
class TileRaster {
public:
    // A clear raster for tiles at `place`.
    explicit TileRaster(const GraphicsContext::TilePlace& place);
    TileRaster(const TileRaster& other);
    TileRaster& operator=(const TileRaster& other);
    TileRaster(TileRaster&& other) noexcept;
    TileRaster& operator=(TileRaster&& other) noexcept;
    ~TileRaster();

    const GraphicsContext::TilePlace& place() const { return place_; }

    // Draws onto the raster: `draw` gets a context in the user space of the
    // tiles at its place, as drawInTiles' `drawTile` does.
    void draw(const std::function<void(GraphicsContext& into)>& draw);
    // Replaces the pixels of the tile `tile` draws (a drawInTiles tile
    // context at this raster's place) with the raster's; a raster nothing
    // was drawn onto leaves the tile clear and paints nothing.
    void copyInto(GraphicsContext& tile) const;

private:
    GraphicsContext::TilePlace place_;
    cairo_surface_t* surface_;
    bool blank_ = true;
};

}  // namespace ui
