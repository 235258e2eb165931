#include "platform/views/ContentScrollMove.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ui {

namespace {

PixelBox intersected(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelBox offsetBy(const PixelBox& box, int dx, int dy) { return {box.x0 + dx, box.y0 + dy, box.x1 + dx, box.y1 + dy}; }

// The pixels `rect` (screen points) touches.
PixelBox touchedPixels(const Rect& rect, double scale) {
    if (rect.isEmpty()) return {};
    return {static_cast<int>(std::floor(rect.minX() * scale)), static_cast<int>(std::floor(rect.minY() * scale)),
            static_cast<int>(std::ceil(rect.maxX() * scale)), static_cast<int>(std::ceil(rect.maxY() * scale))};
}

// The pixels wholly inside `rect` (screen points).
PixelBox pixelsInside(const Rect& rect, double scale) {
    if (rect.isEmpty()) return {};
    return {static_cast<int>(std::ceil(rect.minX() * scale)), static_cast<int>(std::ceil(rect.minY() * scale)),
            static_cast<int>(std::floor(rect.maxX() * scale)), static_cast<int>(std::floor(rect.maxY() * scale))};
}

cairo_rectangle_int_t cairoRect(const PixelBox& box) { return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}; }

// How far content at bounds origin `from` moves on screen when the origin
// becomes `to`, along one axis, in device pixels; none unless both origins
// lie on the pixel grid.
std::optional<int> pixelShift(double from, double to, double scale) {
    if (from == to) return 0;
    const double a = from * scale, b = to * scale;
    if (a != std::round(a) || b != std::round(b) || std::abs(a - b) > 1e6) return std::nullopt;
    return static_cast<int>(a - b);
}

// Whether `view` and everything above it in its window show at full
// strength, and `view` paints an opaque background over all of its bounds
// at its model size, inside no rounded mask.
bool paintsOpaqueAndWhole(const View& view) {
    const auto& background = view.backgroundColor();
    if (!background || background->alpha() < 1) return false;
    if (view.presentationFrame().size != view.bounds().size) return false;
    for (const View* v = &view; v; v = v->superview()) {
        if (v->isHidden() || v->presentationAlpha() < 1) return false;
        if (v != &view && v->layer().masksToBounds() && v->layer().cornerRadius() > 0) return false;
    }
    return true;
}

// The four bands of `view`'s border (own space).
std::vector<Rect> borderBands(const View& view) {
    const double width = view.layer().borderWidth();
    if (width <= 0) return {};
    const Rect b = view.shownBounds();
    return {{b.minX(), b.minY(), b.width(), width},
            {b.minX(), b.maxY() - width, b.width(), width},
            {b.minX(), b.minY(), width, b.height()},
            {b.maxX() - width, b.minY(), width, b.height()}};
}

// What is painted above `view` over `visible` (screen points): the later
// siblings of it and of every view it lies in, the borders of those views,
// and the windows above. In screen points.
std::vector<Rect> paintedAbove(const View& view, const std::vector<std::shared_ptr<Window>>& windows,
                               std::size_t windowIndex, const Rect& visible) {
    const Point offset = windows[windowIndex]->frame().origin;
    std::vector<Rect> above;
    auto add = [&](const Rect& rect) {
        const Rect over = rect.intersection(visible);
        if (!over.isEmpty()) above.push_back(over);
    };
    for (const View *child = &view, *parent = view.superview(); parent; child = parent, parent = parent->superview()) {
        const auto& siblings = parent->subviews();
        auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == child; });
        for (auto later = at == siblings.end() ? at : at + 1; later != siblings.end(); ++later) {
            const View& sibling = **later;
            if (sibling.isHidden() || sibling.presentationAlpha() <= 0) continue;
            add(parent->convertRectToWindowAsShown(sibling.paintedExtent()).offsetBy(offset.x, offset.y));
        }
        for (const Rect& band : borderBands(*parent))
            add(parent->convertRectToWindowAsShown(band).offsetBy(offset.x, offset.y));
    }
    for (std::size_t i = windowIndex + 1; i < windows.size(); ++i) {
        const Window& window = *windows[i];
        if (window.isHidden() || window.presentationAlpha() <= 0) continue;
        // A window has no superview: its painted extent is in screen space.
        add(window.paintedExtent());
    }
    return above;
}

}  // namespace

bool PixelBox::intersects(const PixelBox& other) const { return !intersected(*this, other).isEmpty(); }

std::optional<ContentScrollMove> ContentScrollMove::plan(const Window::ContentScroll& scroll,
                                                         const std::vector<std::shared_ptr<Window>>& windows,
                                                         std::size_t windowIndex, double scale, int pixelWidth,
                                                         int pixelHeight) {
    ContentScrollMove move;
    const Window& window = *windows[windowIndex];
    const auto view = scroll.view.lock();
    if (!view || view->window() != &window || scroll.repaints) return std::nullopt;
    const Point before = scroll.originBefore, now = view->presentationBoundsOrigin();
    if (before == now) return move;
    if (!view->scrollsByMovingContent() || !paintsOpaqueAndWhole(*view)) return std::nullopt;
    if (view->convertRectToWindowAsShown(view->shownBounds()) != scroll.visibleBefore) return std::nullopt;
    const auto dx = pixelShift(before.x, now.x, scale), dy = pixelShift(before.y, now.y, scale);
    // Along one axis only: what is painted again then spans the view across.
    if (!dx || !dy || (*dx != 0 && *dy != 0)) return std::nullopt;

    const Point offset = window.frame().origin;
    const PixelBox screen{0, 0, pixelWidth, pixelHeight};
    const Rect visible = scroll.visibleBefore.offsetBy(offset.x, offset.y);
    move.area_ = intersected(touchedPixels(visible, scale), screen);
    const double border = view->layer().borderWidth();
    const Rect inner = view->convertRectToWindowAsShown(view->shownBounds().insetBy(border, border));
    const PixelBox inside = intersected(pixelsInside(inner.offsetBy(offset.x, offset.y), scale), screen);
    move.dx_ = *dx;
    move.dy_ = *dy;
    move.destination_ = intersected(inside, offsetBy(inside, move.dx_, move.dy_));
    if (move.destination_.isEmpty()) return std::nullopt;
    for (const Rect& rect : paintedAbove(*view, windows, windowIndex, visible))
        move.above_.push_back(move.across(intersected(touchedPixels(rect, scale), move.area_)));
    return move;
}

PixelBox ContentScrollMove::across(const PixelBox& box) const {
    if (box.isEmpty()) return box;
    if (dy_ != 0) return {area_.x0, box.y0, area_.x1, box.y1};
    return {box.x0, area_.y0, box.x1, area_.y1};
}

std::vector<Rect> ContentScrollMove::damageInstead(const Window::ContentScroll& scroll, const Window& window) {
    const Point offset = window.frame().origin;
    std::vector<Rect> rects{scroll.visibleBefore.offsetBy(offset.x, offset.y)};
    if (const auto view = scroll.view.lock(); view && view->window() == &window)
        rects.push_back(view->convertRectToWindowAsShown(view->shownBounds()).offsetBy(offset.x, offset.y));
    return rects;
}

void ContentScrollMove::addDamage(cairo_region_t* damage, const cairo_region_t* stalePixels) const {
    if (destination_.isEmpty()) return;
    // What lies above is painted again, and so are the pixels it covered
    // once they have moved.
    cairo_region_t* moved = cairo_region_copy(stalePixels);
    for (const PixelBox& box : above_) {
        const cairo_rectangle_int_t rect = cairoRect(box);
        cairo_region_union_rectangle(damage, &rect);
        cairo_region_union_rectangle(moved, &rect);
    }
    const cairo_rectangle_int_t source = cairoRect(offsetBy(destination_, -dx_, -dy_));
    cairo_region_intersect_rectangle(moved, &source);
    cairo_region_translate(moved, dx_, dy_);
    for (int i = 0, n = cairo_region_num_rectangles(moved); i < n; ++i) {
        cairo_rectangle_int_t rect;
        cairo_region_get_rectangle(moved, i, &rect);
        const PixelBox box{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
        const cairo_rectangle_int_t wide = cairoRect(across(box));
        cairo_region_union_rectangle(damage, &wide);
    }
    cairo_region_destroy(moved);
    // What came into view, the border and the pixels the view covers in part.
    const cairo_rectangle_int_t area = cairoRect(area_), destination = cairoRect(destination_);
    cairo_region_t* exposed = cairo_region_create_rectangle(&area);
    cairo_region_subtract_rectangle(exposed, &destination);
    cairo_region_union(damage, exposed);
    cairo_region_destroy(exposed);
}

void ContentScrollMove::moveIn(cairo_surface_t* surface) const {
    if (destination_.isEmpty()) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::size_t rowBytes = static_cast<std::size_t>(destination_.x1 - destination_.x0) * sizeof(std::uint32_t);
    auto row = [&](int y) {
        unsigned char* to = data + static_cast<std::ptrdiff_t>(y) * stride +
                            static_cast<std::ptrdiff_t>(destination_.x0) * 4;
        const unsigned char* from =
            to - static_cast<std::ptrdiff_t>(dy_) * stride - static_cast<std::ptrdiff_t>(dx_) * 4;
        std::memmove(to, from, rowBytes);
    };
    // Rows are copied in the order that reads each before it is written.
    if (dy_ > 0)
        for (int y = destination_.y1 - 1; y >= destination_.y0; --y) row(y);
    else
        for (int y = destination_.y0; y < destination_.y1; ++y) row(y);
    cairo_surface_mark_dirty_rectangle(surface, destination_.x0, destination_.y0, destination_.x1 - destination_.x0,
                                       destination_.y1 - destination_.y0);
}

}  // namespace ui
