#include "platform/views/Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/CairoImage.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/Animator.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Window.h"

namespace ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

// The run loop is made first, so it outlives the screen at exit.
Screen::Screen() : repainted_(cairo_region_create()) { RunLoop::shared().setFrameHandler(this); }

Screen::~Screen() {
    RunLoop::shared().setFrameHandler(nullptr);
    if (surface_) cairo_surface_destroy(surface_);
    cairo_region_destroy(repainted_);
}

long Screen::displayFrame(double now) {
    Animator::shared().tick(now);
    return displayIfNeeded();
}

bool Screen::isAnimating() const { return Animator::shared().isAnimating(); }

void Screen::configure(Size size, double scale) {
    size_ = size;
    scale_ = scale;
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(size.width * scale)),
                                          static_cast<int>(std::lround(size.height * scale)));
    for (auto& window : windows_) window->addDamage(window->bounds());
}

void Screen::resize(Size size) {
    const Rect old = bounds();
    configure(size, scale_);
    // Copy: a resize may reach code that adds or removes windows.
    auto windows = windows_;
    for (auto& window : windows)
        if (window->frame() == old) window->setFrame(bounds());
    Keyboard::shared().screenDidChangeSize();
}

void Screen::addWindow(const std::shared_ptr<Window>& window) {
    removeWindow(window.get());
    windows_.push_back(window);
    window->addDamage(window->bounds());
}

void Screen::removeWindow(const Window* window) {
    auto found = std::find_if(windows_.begin(), windows_.end(), [&](auto& w) { return w.get() == window; });
    if (found == windows_.end()) return;
    Rect frame = (*found)->frame();
    windows_.erase(found);
    // What the window covered shows what lies below it.
    for (auto& below : windows_) below->addDamage(frame);
}

std::shared_ptr<Window> Screen::keyWindow() const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (!(*it)->isHidden() && (*it)->canBecomeKeyWindow()) return *it;
    return nullptr;
}

std::shared_ptr<Window> Screen::windowForTouchAt(Point point) const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        const auto& window = *it;
        if (window->hitTest(window->convertPointFromScreen(point), nullptr)) return window;
    }
    return nullptr;
}

long Screen::displayIfNeeded() {
    std::vector<Rect> rects;
    for (auto& window : windows_) {
        window->layoutIfNeeded();
        auto damage = window->takeDamage();
        Rect frame = window->frame();
        for (auto& r : damage) rects.push_back(r.offsetBy(frame.minX(), frame.minY()));
    }
    if (rects.empty() || !surface_) return 0;
    paintRects(rects);
    long pixels = 0;
    for (auto& r : rects) pixels += static_cast<long>(r.width() * scale_ * r.height() * scale_);
    return pixels;
}

void Screen::displayAll() {
    for (auto& window : windows_) {
        window->layoutIfNeeded();
        window->takeDamage();
    }
    paintRects({bounds()});
}

void Screen::displayRect(const Rect& rect) { paintRects({rect}); }

void Screen::paintRects(const std::vector<Rect>& rects) {
    if (!surface_) return;
    const int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
    // Damage is rounded out to whole pixels, so a partial repaint touches
    // exactly the pixels a full repaint would give there.
    cairo_region_t* region = cairo_region_create();
    for (const auto& r : rects) {
        int x0 = std::max(0, static_cast<int>(std::floor(r.minX() * scale_)));
        int y0 = std::max(0, static_cast<int>(std::floor(r.minY() * scale_)));
        int x1 = std::min(width, static_cast<int>(std::ceil(r.maxX() * scale_)));
        int y1 = std::min(height, static_cast<int>(std::ceil(r.maxY() * scale_)));
        if (x1 > x0 && y1 > y0) {
            cairo_rectangle_int_t pixelRect{x0, y0, x1 - x0, y1 - y0};
            cairo_region_union_rectangle(region, &pixelRect);
        }
    }
    if (cairo_region_is_empty(region)) {
        cairo_region_destroy(region);
        return;
    }
    // Each rectangle is painted on its own with a plain rectangular clip:
    // Cairo composites through a single pixel-aligned rectangle exactly as it
    // does unclipped, which a clip of several rectangles does not guarantee.
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_t* cr = cairo_create(surface_);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_scale(cr, scale_, scale_);
        GraphicsContext context(cr);
        for (auto& window : windows_) window->paint(context);
        cairo_destroy(cr);
    }
    cairo_region_union(repainted_, region);
    cairo_region_destroy(region);
    cairo_surface_flush(surface_);
}

std::vector<Screen::PixelRect> Screen::takeRepaintedPixels() {
    std::vector<PixelRect> rects;
    for (int i = 0, n = cairo_region_num_rectangles(repainted_); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(repainted_, i, &r);
        rects.push_back({r.x, r.y, r.width, r.height});
    }
    cairo_region_destroy(repainted_);
    repainted_ = cairo_region_create();
    return rects;
}

std::shared_ptr<const Image> Screen::snapshot() const { return imageFromSurface(surface_, scale_, true); }

}  // namespace ui
