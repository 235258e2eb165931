/*
 * Draws paths, pictures and text onto a Cairo context it is handed, with Pango laying out the
 * text. Path calls and line settings go straight to Cairo, while the stroke and fill colours wait
 * in members until a path is painted. Before paint reaches the surface, preparePainting carries
 * out a clear or pixel copy that was put off until needed, and records that something was painted.
 * drawInTiles relies on that record: it runs a callback on a scratch surface for each visible tile
 * and copies only the painted ones. Resampled pictures and scratch surfaces are kept per thread.
 */
#include "platform/graphics/GraphicsContext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/Image.h"

namespace ui {

namespace {
void setSource(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha()); }

// Composites `surface` with its top left corner at device pixel (x, y),
// pixel for pixel, through the current clip.
void copySurfaceToDevicePixel(cairo_t* cr, cairo_surface_t* surface, int x, int y, int width, int height) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface, x, y);
    // cairo_save does not cover the path, so one still under construction would be filled along
    // with the rectangle. It is dropped here, which means drawing a picture ends any path the
    // caller had begun.
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, const Rect& r, double radius) {
    // Half the shorter side is the most a corner can take: a 100 by 20 rectangle asked for radius
    // 30 gets 10, which makes its ends half circles.
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner. Between the arcs that same joining line is wanted: it forms the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -quarter, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, quarter);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

// Text is laid out with unhinted metrics so that its size and placement do
// not depend on the device scale.
PangoLayout* createLayout(cairo_t* cr, const std::string& text, const Font& font, double maxWidth,
                          int numberOfLines, TextAlignment alignment) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The layout was created before its context's font options changed, so it has to be told to
    // drop anything worked out with the old ones.
    pango_layout_context_changed(layout);

    std::string description = FontRegistry::shared().descriptionFor(font.fontName(), font.pointSize());
    PangoFontDescription* fontDescription = pango_font_description_from_string(description.c_str());
    pango_layout_set_font_description(layout, fontDescription);
    pango_font_description_free(fontDescription);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    // A width of 0 or less leaves the text unwrapped and uncut, and numberOfLines then has no
    // effect.
    if (maxWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        // Pango reads a negative height as a number of lines per paragraph, after which the text
        // is ellipsized. -2 allows two lines; -1000 stands in for no limit.
        pango_layout_set_height(layout, numberOfLines > 0 ? -numberOfLines : -1000);
    }
    switch (alignment) {
    case TextAlignment::Left: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    case TextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case TextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    }
    return layout;
}

// The last few pictures resampled to a device size, most recent first. The
// cache holds the picture itself, so an entry never outlives what it copies.
// Returns a surface the caller releases, or null for a size past what Cairo
// can make. Each entry owns a reference to its surface, so the cache
// releases every copy it holds when it goes at exit.
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ScaledImage {
    std::shared_ptr<const Image> image;
    int width;
    int height;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface;
};
constexpr std::size_t kScaledImageCacheSize = 32;

// Each thread its own, as every scratch surface here: the worker draws
// pictures while the interface thread paints.
cairo_surface_t* scaledImageSurface(const Image& image, int width, int height) {
    thread_local std::vector<ScaledImage> cache;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        // Comparing addresses is enough, because the entry keeps its picture alive and no other
        // picture can take that address meanwhile.
        if (cache[i].image.get() == &image && cache[i].width == width && cache[i].height == height) {
            // Moves entry i to the front and shifts those before it back by one: with i = 2, A B C
            // becomes C A B. The order is what lets the last entry be dropped as the least
            // recently used.
            std::rotate(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(i),
                        cache.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return cairo_surface_reference(cache.front().surface.get());
        }
    }
    // Wraps the picture's own pixels without copying them. The const_cast is there because Cairo
    // takes a mutable pointer; this surface is only read from, and is destroyed before the
    // function returns.
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(image.pixels().data())), CAIRO_FORMAT_ARGB32,
        image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Past Cairo's largest surface (32767 pixels a side) there is none to
    // draw into: a context on it would be in error, and Cairo hands out a
    // new pattern, never freed, for each source asked of such a context.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        cairo_surface_destroy(source);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, static_cast<double>(width) / image.pixelWidth(), static_cast<double>(height) / image.pixelHeight());
    cairo_set_source_surface(cr, source, 0, 0);
    // Padding repeats the border pixels. Otherwise the filter would mix in transparent ones from
    // beyond the picture and its edges would fade.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);

    // Shared pictures are immutable: keep the copy, and the picture with it.
    std::shared_ptr<const Image> owner = image.weak_from_this().lock();
    // A picture that no shared_ptr owns cannot be kept alive by the cache, so its copy goes to the
    // caller alone and is made afresh next time.
    if (!owner) return surface;
    // The entry takes a second reference, so the caller's cairo_surface_destroy leaves the cached
    // copy in place, and dropping the entry leaves the caller's.
    cache.insert(cache.begin(), {owner, width, height, std::unique_ptr<cairo_surface_t, SurfaceRelease>(
                                                           cairo_surface_reference(surface))});
    if (cache.size() > kScaledImageCacheSize) cache.pop_back();
    return surface;
}

// Uses the logical rectangle, which covers line height and advance widths, not the ink. Pango
// counts in units of 1/PANGO_SCALE, hence the division.
Size layoutSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}
}  // namespace

GraphicsContext::GraphicsContext(cairo_t* cairo) : cairo_(cairo) {
    // Cairo itself starts with a line width of 2, so 1 has to be set here.
    cairo_set_line_width(cairo_, 1);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cairo_, 10);
}

// Has to run before anything is painted, or the postponed clear would wipe out the new drawing. It
// leaves the current path alone, so strokePath and fillPath can call it with their path already
// built.
void GraphicsContext::preparePainting() {
    painted_ = true;
    if (!clearPending_ && !pendingPixels_) return;
    cairo_save(cairo_);
    // The clear or copy must cover the whole surface, whatever clip and matrix the caller has set;
    // cairo_restore brings both back.
    cairo_reset_clip(cairo_);
    cairo_identity_matrix(cairo_);
    if (pendingPixels_) {
        // SOURCE replaces what the surface held, transparent pixels included, so no separate clear
        // is needed.
        cairo_set_operator(cairo_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cairo_, pendingPixels_, 0, 0);
    } else {
        cairo_set_operator(cairo_, CAIRO_OPERATOR_CLEAR);
    }
    cairo_paint(cairo_);
    cairo_restore(cairo_);
    clearPending_ = false;
    pendingPixels_ = nullptr;
}

void GraphicsContext::saveGState() { cairo_save(cairo_); }
void GraphicsContext::restoreGState() { cairo_restore(cairo_); }
void GraphicsContext::translateCTM(double dx, double dy) { cairo_translate(cairo_, dx, dy); }

void GraphicsContext::scaleCTM(double sx, double sy) { cairo_scale(cairo_, sx, sy); }

// Narrows the current clip and uses up the path. A clip can only shrink this way; to widen it
// again, call saveGState before and restoreGState after.
void GraphicsContext::clipToRect(const Rect& rect) {
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cairo_);
}

Rect GraphicsContext::clipBounds() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cairo_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void GraphicsContext::clipToRoundedRect(const Rect& rect, double radius) {
    cairo_new_path(cairo_);
    roundedRectPath(cairo_, rect, radius);
    cairo_clip(cairo_);
}

void GraphicsContext::beginTransparencyLayer(double alpha) {
    // A pending clear must reach the surface beneath. Once the group is pushed, painting goes to
    // the group instead.
    preparePainting();
    layerAlphas_.push_back(alpha);
    cairo_push_group(cairo_);
}

// The layer is painted as one picture, so two overlapping opaque shapes in a layer of alpha 0.5 do
// not show through each other. Popping the group also restores the graphics state from before the
// layer, so saves and restores inside it must balance. A call with no open layer does nothing.
void GraphicsContext::endTransparencyLayer() {
    if (layerAlphas_.empty()) return;
    cairo_pop_group_to_source(cairo_);
    cairo_paint_with_alpha(cairo_, layerAlphas_.back());
    layerAlphas_.pop_back();
}

// The colours are not part of Cairo's saved state: restoreGState brings back the line width, cap
// and join, but leaves these two as last set.
void GraphicsContext::setStrokeColor(const Color& color) { stroke_ = color; }
void GraphicsContext::setFillColor(const Color& color) { fill_ = color; }
void GraphicsContext::setLineWidth(double width) { cairo_set_line_width(cairo_, width); }

void GraphicsContext::setLineCap(LineCap cap) {
    cairo_set_line_cap(cairo_, cap == LineCap::Butt    ? CAIRO_LINE_CAP_BUTT
                               : cap == LineCap::Round ? CAIRO_LINE_CAP_ROUND
                                                       : CAIRO_LINE_CAP_SQUARE);
}

void GraphicsContext::setLineJoin(LineJoin join) {
    cairo_set_line_join(cairo_, join == LineJoin::Miter   ? CAIRO_LINE_JOIN_MITER
                                : join == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND
                                                          : CAIRO_LINE_JOIN_BEVEL);
}

void GraphicsContext::beginPath() { cairo_new_path(cairo_); }
void GraphicsContext::moveToPoint(Point p) { cairo_move_to(cairo_, p.x, p.y); }
void GraphicsContext::addLineToPoint(Point p) { cairo_line_to(cairo_, p.x, p.y); }
void GraphicsContext::addRect(const Rect& r) { cairo_rectangle(cairo_, r.minX(), r.minY(), r.width(), r.height()); }
void GraphicsContext::addRoundedRect(const Rect& rect, double radius) { roundedRectPath(cairo_, rect, radius); }

// Adds a unit circle under a matrix that stretches it to the rectangle. The matrix is restored
// before any stroke, so the line keeps an even width while the path keeps its stretched shape.
void GraphicsContext::addEllipseInRect(const Rect& r) {
    cairo_save(cairo_);
    cairo_translate(cairo_, r.midX(), r.midY());
    cairo_scale(cairo_, r.width() / 2, r.height() / 2);
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cairo_);
    cairo_restore(cairo_);
}

void GraphicsContext::closePath() { cairo_close_path(cairo_); }

void GraphicsContext::strokePath() {
    preparePainting();
    setSource(cairo_, stroke_);
    cairo_stroke(cairo_);
}

void GraphicsContext::fillPath() {
    preparePainting();
    setSource(cairo_, fill_);
    cairo_fill(cairo_);
}

void GraphicsContext::fillPathEvenOdd() {
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    fillPath();
    // Back to the winding rule, which later fills and clips on this context expect.
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_WINDING);
}

void GraphicsContext::fillRect(const Rect& rect) {
    beginPath();
    addRect(rect);
    fillPath();
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0 || rect.isEmpty()) return;
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cairo_, &x0, &y0);
    cairo_user_to_device(cairo_, &x1, &y1);
    // The edges are rounded, not the size, so pictures that share an edge meet without a gap or
    // overlap. At scale 1.5, x from 1 to 2 covers device pixels 2 to 3, and x from 2 to 3 covers 3
    // to 5.
    const int left = static_cast<int>(std::lround(std::min(x0, x1))), top = static_cast<int>(std::lround(std::min(y0, y1)));
    const int width = static_cast<int>(std::lround(std::max(x0, x1))) - left;
    const int height = static_cast<int>(std::lround(std::max(y0, y1))) - top;
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* scaled = scaledImageSurface(image, width, height);
    if (!scaled) return;
    // Called only once there is something to copy, so a picture that rounds away to nothing does
    // not mark the surface as painted.
    preparePainting();
    copySurfaceToDevicePixel(cairo_, scaled, left, top, width, height);
    cairo_surface_destroy(scaled);
}

Point GraphicsContext::pointOnDevicePixel(Point p) const {
    double x = p.x, y = p.y;
    cairo_user_to_device(cairo_, &x, &y);
    // floor(v + 0.5) rather than lround: the same rounding on either side of
    // zero, so a tile's scratch surface, offset by whole pixels, agrees.
    x = std::floor(x + 0.5);
    // For example, -0.5 gives 0 here, and shifted by 10 pixels 9.5 gives 10, the same place;
    // lround would give -1 and 10.
    y = std::floor(y + 0.5);
    cairo_device_to_user(cairo_, &x, &y);
    return {x, y};
}

GraphicsContext::TileSpan GraphicsContext::tilesCovering(double areaEdge, double from, double to) {
    // An edge this close to a whole pixel counts as on it, so the same edge
    // reached through different sums of the same translations gives one grid.
    constexpr double kOnPixel = 1e-6;
    // The grid starts at the area's edge and not at the clip's, so a different clip over the same
    // area still meets the same tiles. With tiles T wide and origin 10, a span from 10 + 2.5T to
    // 10 + 3.2T gives first 2 and last 4: tiles 2 and 3, as last is exclusive.
    const int origin = static_cast<int>(std::floor(areaEdge + kOnPixel));
    return {origin, static_cast<int>(std::floor((from - origin) / kTileSize)),
            static_cast<int>(std::ceil((to - origin) / kTileSize))};
}

void GraphicsContext::drawInTiles(const Rect& area,
                                  const std::function<void(GraphicsContext&, const Rect&)>& drawTile) {
    if (area.isEmpty()) return;
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cairo_, &userToDevice);
    double areaLeft = area.minX(), areaTop = area.minY(), areaRight = area.maxX(), areaBottom = area.maxY();
    // Two opposite corners describe the area only while the matrix moves and scales, as
    // translateCTM and scaleCTM do. A negative scale swaps them, hence the min and max further
    // down.
    cairo_user_to_device(cairo_, &areaLeft, &areaTop);
    cairo_user_to_device(cairo_, &areaRight, &areaBottom);
    // The part of the area the clip lets through, in device pixels.
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cairo_, &clipLeft, &clipTop, &clipRight, &clipBottom);
    cairo_restore(cairo_);
    const double left = std::max(std::min(areaLeft, areaRight), clipLeft);
    const double top = std::max(std::min(areaTop, areaBottom), clipTop);
    const double right = std::min(std::max(areaLeft, areaRight), clipRight);
    const double bottom = std::min(std::max(areaTop, areaBottom), clipBottom);
    if (left >= right || top >= bottom) return;

    // One scratch surface serves every tile on this thread, so a drawInTiles call made from inside
    // drawTile would draw over the tile in progress.
    thread_local const std::unique_ptr<cairo_surface_t, SurfaceRelease> tile(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTileSize, kTileSize));
    cairo_surface_t* const scratch = tile.get();
    const TileSpan columns = tilesCovering(std::min(areaLeft, areaRight), left, right);
    const TileSpan rows = tilesCovering(std::min(areaTop, areaBottom), top, bottom);
    cairo_matrix_t deviceToUser = userToDevice;
    cairo_matrix_invert(&deviceToUser);
    for (int row = rows.first; row < rows.last; ++row) {
        for (int column = columns.first; column < columns.last; ++column) {
            const int tileX = columns.origin + column * kTileSize, tileY = rows.origin + row * kTileSize;
            // A fresh context for each tile keeps the clip, matrix and line settings of one tile
            // from reaching the next.
            cairo_t* tileCairo = cairo_create(scratch);
            cairo_matrix_t tileMatrix = userToDevice;
            // Shifts by whole device pixels, after all scaling: with x0 at 30 and tileX at 10, the
            // user origin lands on the tile's pixel 20. Whole steps keep pixel rounding the same
            // as on the target.
            tileMatrix.x0 -= tileX;
            tileMatrix.y0 -= tileY;
            cairo_set_matrix(tileCairo, &tileMatrix);
            double userLeft = tileX, userTop = tileY, userRight = tileX + kTileSize, userBottom = tileY + kTileSize;
            cairo_matrix_transform_point(&deviceToUser, &userLeft, &userTop);
            cairo_matrix_transform_point(&deviceToUser, &userRight, &userBottom);
            GraphicsContext tileContext(tileCairo);
            // The scratch still holds the previous tile. Clearing waits for the first paint, so a
            // tile that drawTile leaves untouched costs neither a clear nor a copy.
            tileContext.clearPending_ = true;
            tileContext.tilePlace_ =
                TilePlace{tileMatrix.xx, tileMatrix.yx, tileMatrix.xy, tileMatrix.yy, tileMatrix.x0, tileMatrix.y0};
            // The tile's rectangle is passed in user coordinates and may reach past the area. The
            // copy is cut by the clip alone, so anything painted outside the area shows wherever
            // the clip allows it.
            drawTile(tileContext, Rect(std::min(userLeft, userRight), std::min(userTop, userBottom),
                                       std::abs(userRight - userLeft), std::abs(userBottom - userTop)));
            cairo_destroy(tileCairo);
            if (!tileContext.painted_) continue;
            // A tile that is a kept raster's pixels alone is copied from it.
            cairo_surface_t* pixels = tileContext.pendingPixels_ ? tileContext.pendingPixels_ : scratch;
            cairo_surface_flush(pixels);
            copySurfaceToDevicePixel(cairo_, pixels, tileX, tileY, kTileSize, kTileSize);
        }
    }
}

void GraphicsContext::drawText(const std::string& text, const Font& font, const Color& color, const Rect& rect,
                               TextAlignment alignment, int numberOfLines) {
    if (text.empty()) return;
    preparePainting();
    PangoLayout* layout = createLayout(cairo_, text, font, rect.width(), numberOfLines, alignment);
    Size size = layoutSize(layout);
    cairo_save(cairo_);
    setSource(cairo_, color);
    // Centres the text vertically: 16 high in a rectangle 40 high at y 10, it starts at 22. Text
    // taller than the rectangle sticks out equally above and below. Pango handles the horizontal
    // alignment within the layout's width.
    cairo_move_to(cairo_, rect.minX(), rect.minY() + (rect.height() - size.height) / 2);
    pango_cairo_show_layout(cairo_, layout);
    cairo_restore(cairo_);
    g_object_unref(layout);
}

// Measures with the same createLayout that drawText uses, so both wrap and cut alike. The 1 by 1
// surface only provides a context; nothing is drawn on it. Empty text still measures one line
// high.
Size GraphicsContext::sizeOfText(const std::string& text, const Font& font, double maxWidth, int numberOfLines) {
    thread_local const std::unique_ptr<cairo_surface_t, SurfaceRelease> scratch(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    cairo_t* cr = cairo_create(scratch.get());
    PangoLayout* layout = createLayout(cr, text, font, maxWidth, numberOfLines, TextAlignment::Left);
    Size size = layoutSize(layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    return size;
}

int GraphicsContext::unknownGlyphCount(const std::string& text, const Font& font) {
    thread_local const std::unique_ptr<cairo_surface_t, SurfaceRelease> scratch(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    cairo_t* cr = cairo_create(scratch.get());
    // The width of 0 turns off wrapping and ellipsis, so the whole text is checked and no part is
    // cut away first.
    PangoLayout* layout = createLayout(cr, text, font, 0, 1, TextAlignment::Left);
    const int unknown = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    return unknown;
}

}  // namespace ui
