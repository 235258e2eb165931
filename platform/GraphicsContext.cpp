/*
 * Draws shapes, images and text on a Cairo context. Path calls add to the Cairo context's current
 * path, which strokePath, fillPath or a clip then consumes. Stroke and fill colours are kept in
 * this object and become the Cairo source at the moment of painting. Measuring and drawing text
 * share one Pango layout builder, so a size measured with the same width and line limit matches
 * what is drawn.
 */
#include "platform/GraphicsContext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/FontRegistry.h"
#include "platform/Image.h"

namespace ui {

namespace {
void setSource(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha()); }

void roundedRectPath(cairo_t* cr, const Rect& r, double radius) {
    // Capping at half the shorter side keeps the corner arcs from overlapping: a 100 by 20
    // rectangle with radius 15 gets radius 10.
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    // Starts a fresh subpath; otherwise Cairo would draw a line from an earlier current point to
    // the first arc.
    cairo_new_sub_path(cr);
    // Quarter turns at top right, bottom right, bottom left and top left, with y pointing down.
    // Cairo links the end of one arc to the start of the next with a straight line, which forms
    // the sides.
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
    // The caller owns the returned layout and must release it with g_object_unref.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The font options were changed on the context, not through the layout, so the layout has to
    // be told to drop what it computed before.
    pango_layout_context_changed(layout);

    std::string description = FontRegistry::shared().descriptionFor(font.fontName(), font.pointSize());
    PangoFontDescription* fontDescription = pango_font_description_from_string(description.c_str());
    pango_layout_set_font_description(layout, fontDescription);
    pango_font_description_free(fontDescription);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    // With a width of zero or less the text is neither wrapped nor shortened, and the line limit
    // has no effect.
    if (maxWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        // Pango reads a negative height as a number of lines per paragraph, so a limit of 2
        // becomes -2. Zero or less becomes -1000, in practice no limit.
        pango_layout_set_height(layout, numberOfLines > 0 ? -numberOfLines : -1000);
    }
    switch (alignment) {
    case TextAlignment::Left: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    case TextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case TextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    }
    return layout;
}

Size layoutSize(PangoLayout* layout) {
    PangoRectangle logical;
    // The logical rectangle spans the full line height whatever letters occur, unlike the ink
    // rectangle. Dividing as doubles keeps fractions of a point.
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}
}  // namespace

GraphicsContext::GraphicsContext(cairo_t* cairo) : cairo_(cairo) {
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cairo_, 10);
}

void GraphicsContext::saveGState() { cairo_save(cairo_); }
void GraphicsContext::restoreGState() { cairo_restore(cairo_); }
void GraphicsContext::translateCTM(double dx, double dy) { cairo_translate(cairo_, dx, dy); }

void GraphicsContext::clipToRect(const Rect& rect) {
    // Drops a pending path, which would otherwise become part of the clip. Clips intersect, so a
    // wider area comes back only through restoreGState.
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cairo_);
}

Rect GraphicsContext::clipBounds() const {
    double x0, y0, x1, y1;
    // Cairo gives two corners in current user coordinates, so an earlier translateCTM shifts the
    // result; they are turned into origin and size.
    cairo_clip_extents(cairo_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void GraphicsContext::clipToRoundedRect(const Rect& rect, double radius) {
    cairo_new_path(cairo_);
    roundedRectPath(cairo_, rect, radius);
    cairo_clip(cairo_);
}

// Sends drawing to an off-screen group until endTransparencyLayer, so overlapping parts fade as
// one picture instead of showing through each other. Layers may nest; the stack keeps the alpha of
// each open one.
void GraphicsContext::beginTransparencyLayer(double alpha) {
    layerAlphas_.push_back(alpha);
    cairo_push_group(cairo_);
}

void GraphicsContext::endTransparencyLayer() {
    // An end without a begin is ignored, since popping a group that was not pushed would put the
    // Cairo context into an error state.
    if (layerAlphas_.empty()) return;
    cairo_pop_group_to_source(cairo_);
    cairo_paint_with_alpha(cairo_, layerAlphas_.back());
    layerAlphas_.pop_back();
}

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

void GraphicsContext::addEllipseInRect(const Rect& r) {
    // Adds a unit circle under a scaled transform: a 40 by 20 rectangle scales it by 20 and 10.
    // The transform is restored before painting so that a later stroke keeps an even width; the
    // path survives because Cairo does not save it with the state.
    cairo_save(cairo_);
    cairo_translate(cairo_, r.midX(), r.midY());
    cairo_scale(cairo_, r.width() / 2, r.height() / 2);
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cairo_);
    cairo_restore(cairo_);
}

void GraphicsContext::closePath() { cairo_close_path(cairo_); }

// Stroking empties the path, as filling does, so a shape that needs both must be built twice.
void GraphicsContext::strokePath() {
    setSource(cairo_, stroke_);
    cairo_stroke(cairo_);
}

void GraphicsContext::fillPath() {
    setSource(cairo_, fill_);
    cairo_fill(cairo_);
}

void GraphicsContext::fillRect(const Rect& rect) {
    beginPath();
    addRect(rect);
    fillPath();
}

void GraphicsContext::strokeRect(const Rect& rect) {
    beginPath();
    addRect(rect);
    strokePath();
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0 || rect.isEmpty()) return;
    const int stride = image.pixelWidth() * 4;
    // The surface wraps the image's own pixels without copying, four bytes each and no row
    // padding. The cast only satisfies Cairo's signature: the surface serves as a source and is
    // not drawn on.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(image.pixels().data())),
        CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight(), stride);
    cairo_save(cairo_);
    cairo_translate(cairo_, rect.minX(), rect.minY());
    // From here one unit is one image pixel: a 200-pixel-wide image in a 100-wide rectangle scales
    // by 0.5.
    cairo_scale(cairo_, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_set_source_surface(cairo_, surface, 0, 0);
    // The filter belongs to the source pattern, so it has to follow the call that sets the source.
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_GOOD);
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cairo_);
    // Restoring also drops the context's hold on the surface before it is destroyed below.
    cairo_restore(cairo_);
    cairo_surface_destroy(surface);
}

void GraphicsContext::drawText(const std::string& text, const Font& font, const Color& color, const Rect& rect,
                               TextAlignment alignment, int numberOfLines) {
    if (text.empty()) return;
    PangoLayout* layout = createLayout(cairo_, text, font, rect.width(), numberOfLines, alignment);
    Size size = layoutSize(layout);
    cairo_save(cairo_);
    setSource(cairo_, color);
    // Centres the text vertically: 20 points of text in a 44-point rectangle start 12 below its
    // top, and taller text spills over equally above and below. Horizontal placement is left to
    // the layout's alignment.
    cairo_move_to(cairo_, rect.minX(), rect.minY() + (rect.height() - size.height) / 2);
    pango_cairo_show_layout(cairo_, layout);
    cairo_restore(cairo_);
    g_object_unref(layout);
}

Size GraphicsContext::sizeOfText(const std::string& text, const Font& font, double maxWidth, int numberOfLines) {
    // Measuring needs a Cairo context but no real target, so a one-pixel surface is made on first
    // use and kept for later calls.
    static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    PangoLayout* layout = createLayout(cr, text, font, maxWidth, numberOfLines, TextAlignment::Left);
    Size size = layoutSize(layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    return size;
}

}  // namespace ui
