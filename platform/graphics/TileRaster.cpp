/*
 * Keeps one tile's pixels in a Cairo image surface that each raster owns alone. Drawing goes
 * through a temporary GraphicsContext set to the tile's matrix, and `blank_` records whether any
 * of it painted, so that copyInto can hand a tile either the surface or just a pending clear. A
 * raster moved from by construction has no surface and can only be destroyed or assigned to.
 */
#include "platform/graphics/TileRaster.h"

#include <cairo.h>

#include <cstring>
#include <utility>

namespace ui {

namespace {

cairo_surface_t* clearTile() {
    // A new image surface is all zero: clear.
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, GraphicsContext::kTileSize, GraphicsContext::kTileSize);
}

}  // namespace

TileRaster::TileRaster(const GraphicsContext::TilePlace& place) : place_(place), surface_(clearTile()) {}

TileRaster::TileRaster(const TileRaster& other)
    : place_(other.place_), surface_(clearTile()), blank_(other.blank_) {
    cairo_surface_flush(other.surface_);
    cairo_surface_flush(surface_);
    // Both surfaces have the same format and size, hence the same stride, so one block copy takes
    // every row.
    std::memcpy(cairo_image_surface_get_data(surface_), cairo_image_surface_get_data(other.surface_),
                static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)) * GraphicsContext::kTileSize);
    cairo_surface_mark_dirty(surface_);
}

TileRaster& TileRaster::operator=(const TileRaster& other) {
    // The temporary takes over the old surface in the swap and releases it.
    if (this != &other) *this = TileRaster(other);
    return *this;
}

TileRaster::TileRaster(TileRaster&& other) noexcept
    : place_(other.place_), surface_(std::exchange(other.surface_, nullptr)), blank_(other.blank_) {}

TileRaster& TileRaster::operator=(TileRaster&& other) noexcept {
    std::swap(place_, other.place_);
    std::swap(surface_, other.surface_);
    std::swap(blank_, other.blank_);
    return *this;
}

TileRaster::~TileRaster() {
    if (surface_) cairo_surface_destroy(surface_);
}

void TileRaster::draw(const std::function<void(GraphicsContext&)>& draw) {
    cairo_t* cr = cairo_create(surface_);
    const cairo_matrix_t matrix{place_.xx, place_.yx, place_.xy, place_.yy, place_.x0, place_.y0};
    cairo_set_matrix(cr, &matrix);
    GraphicsContext context(cr);
    draw(context);
    cairo_destroy(cr);
    // Once something has painted, the raster stays non-blank through later draws that paint
    // nothing.
    blank_ = blank_ && !context.painted_;
    cairo_surface_flush(surface_);
}

void TileRaster::copyInto(GraphicsContext& tile) const {
    // The copy is made when something paints over it, or not at all when
    // the tile is copied out as it is.
    tile.pendingPixels_ = blank_ ? nullptr : surface_;
    tile.clearPending_ = blank_;
    tile.painted_ = !blank_;
}

}  // namespace ui
