#include "platform/views/KeptLayer.h"

#include <cairo.h>

#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "platform/views/View.h"

namespace ui {

namespace {
// Whether this thread's View::paint makes and copies kept layers.
thread_local bool compositing = false;
// The number of the screen's repaint to come; changes before it carry it.
std::uint64_t repaintNumber = 1;

// A device coordinate this close to a whole pixel counts as on it, as the
// tiles' grid does: the same place reached through different sums of the
// same translations is one place.
constexpr double kOnPixel = 1e-6;
bool onPixel(double device) { return std::abs(device - std::round(device)) < kOnPixel; }

// Whether every view `view` lies in shows at full alpha: the view's pixels
// then reach the screen as they are.
bool superviewsShowWhole(const View& view) {
    for (const View* v = view.superview(); v; v = v->superview())
        if (v->isHidden() || v->presentationAlpha() < 1) return false;
    return true;
}

// Whether the clip of `cr` is made of whole device pixels, so copying
// pixels through it gives each pixel whole or not at all.
bool clipIsPixelExact(cairo_t* cr) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    const bool exact = list->status == CAIRO_STATUS_SUCCESS;
    cairo_rectangle_list_destroy(list);
    return exact;
}
}  // namespace

KeptLayer::Compositing::Compositing() : was_(compositing) { compositing = true; }

KeptLayer::Compositing::~Compositing() { compositing = was_; }

KeptLayer::~KeptLayer() {
    if (pixels_) cairo_surface_destroy(pixels_);
}

void KeptLayer::frameShown() { ++repaintNumber; }

bool KeptLayer::canKeep(const View& view) {
    const auto& background = view.backgroundColor();
    if (!background || background->alpha() < 1 || view.layer().cornerRadius() > 0) return false;
    if (view.isHidden() || view.presentationAlpha() < 1) return false;
    const Rect frame = view.presentationFrame();
    return frame.size == view.bounds().size && view.paintedExtent() == frame;
}

bool KeptLayer::changesEveryFrame() const {
    return changedIn_ == repaintNumber && changedBefore_ != 0 && changedBefore_ + 1 == repaintNumber;
}

void KeptLayer::contentChanged() {
    if (pixels_) {
        cairo_surface_destroy(pixels_);
        pixels_ = nullptr;
    }
    if (changedIn_ == repaintNumber) return;
    changedBefore_ = changedIn_;
    changedIn_ = repaintNumber;
}

void KeptLayer::drop() {
    if (pixels_) cairo_surface_destroy(pixels_);
    pixels_ = nullptr;
    wanted_ = false;
}

bool KeptLayer::paint(const View& view, GraphicsContext& context) {
    if (!compositing || making_ || (!pixels_ && !wanted_)) return false;
    cairo_t* cr = context.cairo();
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const double scale = matrix.xx;
    if (scale <= 0 || matrix.yy != scale || matrix.xy != 0 || matrix.yx != 0) return false;
    if (!canKeep(view) || !superviewsShowWhole(view)) return false;
    // The frame must lie on whole device pixels, so that the pixels drawn
    // at one place are those a repaint gives at another.
    const Rect frame = view.presentationFrame();
    double x = frame.minX(), y = frame.minY();
    cairo_user_to_device(cr, &x, &y);
    const double width = frame.width() * scale, height = frame.height() * scale;
    if (!onPixel(x) || !onPixel(y) || !onPixel(width) || !onPixel(height) || width < 1 || height < 1) return false;
    if (!clipIsPixelExact(cr)) return false;
    if (pixels_ && (scale != scale_ || view.shownBounds() != shownBounds_)) {
        cairo_surface_destroy(pixels_);
        pixels_ = nullptr;
    }
    const int dx = static_cast<int>(std::lround(x)), dy = static_cast<int>(std::lround(y));
    if (!pixels_) {
        if (!wanted_) return false;
        make(view, context, dx, dy);
    }
    // The pixels are opaque: drawn over, they are copied.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, pixels_, dx, dy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, dx, dy, cairo_image_surface_get_width(pixels_), cairo_image_surface_get_height(pixels_));
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

void KeptLayer::make(const View& view, GraphicsContext& context, int dx, int dy) {
    // The screen's transform, at a scale alike in x and y (paint checked).
    cairo_matrix_t matrix;
    cairo_get_matrix(context.cairo(), &matrix);
    const double scale = matrix.xx;
    const Rect frame = view.presentationFrame();
    // RGB24, as the screen's backing store, so each drawing composites as
    // it does there.
    pixels_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(frame.width() * scale)),
                                         static_cast<int>(std::lround(frame.height() * scale)));
    cairo_t* cr = cairo_create(pixels_);
    // The screen's transform moved by whole pixels: every drawing lands on
    // the same places within its pixels.
    matrix.x0 -= dx;
    matrix.y0 -= dy;
    cairo_set_matrix(cr, &matrix);
    GraphicsContext into(cr);
    making_ = true;
    view.paint(into);
    making_ = false;
    cairo_destroy(cr);
    cairo_surface_flush(pixels_);
    scale_ = scale;
    shownBounds_ = view.shownBounds();
    wanted_ = false;
}

}  // namespace ui
