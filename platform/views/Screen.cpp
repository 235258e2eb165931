/*
 * Keeps the windows in a list from bottom to top and composes them into one Cairo image surface,
 * repainting the pixels that changed. A frame ticks the animator first, then displayIfNeeded lays
 * out the windows, gathers their damage in screen points, moves pixels for scrolls where it can
 * and hands the rest to paintRegion as a region of device pixels. Pixels moved or painted also
 * collect in repainted_ until takeRepaintedPixels empties it. Nothing is painted until configure
 * has made a surface.
 */
#include "platform/views/Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/CairoImage.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/Animator.h"
#include "platform/views/ContentScrollMove.h"
#include "platform/views/KeptLayer.h"
#include "platform/views/Keyboard.h"
#include "platform/views/OpaqueCover.h"
#include "platform/views/Window.h"

namespace ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

// The run loop is made first, so it outlives the screen at exit.
Screen::Screen() : repainted_(cairo_region_create()) { RunLoop::shared().setFrameHandler(this); }

Screen::~Screen() {
    // The run loop outlives the screen, so it must let go of the handler here or it would keep a
    // dangling pointer.
    RunLoop::shared().setFrameHandler(nullptr);
    if (surface_) cairo_surface_destroy(surface_);
    cairo_region_destroy(repainted_);
}

long Screen::displayFrame(double now) {
    Animator::shared().tick(now);
    return displayIfNeeded();
}

bool Screen::isAnimating() const { return Animator::shared().isAnimating(); }

// The surface has whole pixels, so the size in points is worked back from them: 100.3 points at
// scale 2 are 200.6, rounded to 201 pixels, which gives 100.5 points. The size asked for is kept
// apart, so that setScale rounds from it and not from a rounded one. The new surface starts empty,
// hence the damage to every window.
void Screen::configure(Size size, double scale) {
    requestedSize_ = size;
    scale_ = scale;
    const int width = static_cast<int>(std::lround(size.width * scale));
    const int height = static_cast<int>(std::lround(size.height * scale));
    size_ = {width / scale, height / scale};
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    for (auto& window : windows_) window->addDamage(window->bounds());
}

void Screen::resize(Size size) {
    const Rect old = bounds();
    configure(size, scale_);
    fitWindowsAfterChangeFrom(old);
}

void Screen::setScale(double scale) {
    const Rect old = bounds();
    configure(requestedSize_, scale);
    fitWindowsAfterChangeFrom(old);
}

// Windows whose frame was exactly the old screen bounds follow the new ones; others keep their
// frame. The old bounds must therefore be read before configure changes size_.
void Screen::fitWindowsAfterChangeFrom(const Rect& old) {
    // Copy: a resize may reach code that adds or removes windows.
    auto windows = windows_;
    for (auto& window : windows)
        if (window->frame() == old) window->setFrame(bounds());
    Keyboard::shared().screenDidChangeSize();
}

void Screen::addWindow(const std::shared_ptr<Window>& window) {
    // Adding a window that is already on the screen moves it to the top instead of listing it
    // twice.
    removeWindow(window.get());
    windows_.push_back(window);
    window->addDamage(window->bounds());
}

void Screen::removeWindow(const Window* window) {
    auto found = std::find_if(windows_.begin(), windows_.end(), [&](auto& w) { return w.get() == window; });
    if (found == windows_.end()) return;
    // What the window covered shows what lies below it.
    windowUncovered(**found, (*found)->frame());
    // Erased last, since windowUncovered looks up the window's place in the list to find those
    // below it.
    windows_.erase(found);
}

// `rect` is in screen points and is shifted into the space of each window below: a rect at y 300
// is at y 280 in a window whose frame starts at y 20. A window that is not in the list damages
// nothing.
void Screen::windowUncovered(const Window& window, const Rect& rect) {
    auto at = std::find_if(windows_.begin(), windows_.end(), [&](auto& w) { return w.get() == &window; });
    for (auto below = windows_.begin(); at != windows_.end() && below != at; ++below)
        (*below)->addDamage(rect.offsetBy(-(*below)->frame().minX(), -(*below)->frame().minY()));
}

std::shared_ptr<Window> Screen::keyWindow() const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (!(*it)->isHidden() && (*it)->canBecomeKeyWindow()) return *it;
    return nullptr;
}

// Asks from the top down, so a window whose hit test finds no view lets the touch through to the
// windows below.
std::shared_ptr<Window> Screen::windowForTouchAt(Point point) const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        const auto& window = *it;
        if (window->hitTest(window->convertPointFromScreen(point), nullptr)) return window;
    }
    return nullptr;
}

// Returns the number of pixels painted; those a scroll merely moved are not counted.
long Screen::displayIfNeeded() {
    // Damage of each window, screen points.
    std::vector<std::vector<Rect>> damage(windows_.size());
    std::vector<std::pair<std::size_t, Window::ContentScroll>> scrolls;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        auto& window = windows_[i];
        // Layout comes before the damage is taken, so what it marks is painted in this same frame.
        window->layoutIfNeeded();
        Rect frame = window->frame();
        for (auto& r : window->takeDamage()) damage[i].push_back(r.offsetBy(frame.minX(), frame.minY()));
        for (auto& scroll : window->takeContentScrolls()) scrolls.emplace_back(i, std::move(scroll));
    }
    // Damage taken while there is no surface is dropped here; configure damages every window whole
    // when it makes one.
    if (!surface_ || (scrolls.empty() && std::all_of(damage.begin(), damage.end(), [](auto& d) { return d.empty(); }))) {
        dropKeptLayersAtRest();
        return 0;
    }
    const int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
    struct PlannedMove {
        ContentScrollMove move;
        std::size_t window;
        const Window::ContentScroll* scroll;
    };
    std::vector<PlannedMove> moves;
    std::vector<Rect> repaintsInstead;
    for (const auto& [index, scroll] : scrolls) {
        auto move = ContentScrollMove::plan(scroll, windows_, index, scale_, width, height);
        // Moves keep apart, so none reads pixels another one wrote.
        const bool apart = move && std::none_of(moves.begin(), moves.end(), [&](const PlannedMove& other) {
                               return other.move.area().intersects(move->area());
                           });
        if (apart) {
            // The pointer stays valid because `scrolls` does not change after this loop begins.
            moves.push_back({*move, index, &scroll});
            continue;
        }
        // A scroll that has no plan, or whose area meets that of a move already accepted, is
        // repainted as ordinary damage.
        for (const Rect& r : ContentScrollMove::damageInstead(scroll, *windows_[index])) repaintsInstead.push_back(r);
    }
    std::vector<Rect> all = repaintsInstead;
    for (const auto& rects : damage) all.insert(all.end(), rects.begin(), rects.end());
    cairo_region_t* region = pixelRegion(all);
    for (const auto& planned : moves) {
        // Damage on the pixels that move: what other windows and scrolls
        // added, and what the scrolled view's window had where things were.
        std::vector<Rect> stale = repaintsInstead;
        for (std::size_t i = 0; i < damage.size(); ++i)
            if (i != planned.window) stale.insert(stale.end(), damage[i].begin(), damage[i].end());
        const Rect frame = windows_[planned.window]->frame();
        for (const Rect& r : planned.scroll->damageWhereItWas) stale.push_back(r.offsetBy(frame.minX(), frame.minY()));
        cairo_region_t* staleRegion = pixelRegion(stale);
        planned.move.addDamage(region, staleRegion);
        cairo_region_destroy(staleRegion);
        // Moves reuse the picture of the last frame, so they must all run before paintRegion draws
        // over it.
        planned.move.moveIn(surface_);
        noteRepainted(planned.move.destination());
    }
    if (Animator::shared().isAnimating())
        for (const auto& window : windows_)
            if (!window->isHidden()) wantKeptLayersIn(*window, *window, region);
    long pixels = 0;
    {
        // Lives for this one paint, so displayAll paints without it.
        KeptLayer::Compositing compositing;
        pixels = paintRegion(region);
    }
    cairo_region_destroy(region);
    KeptLayer::frameShown();
    dropKeptLayersAtRest();
    return pixels;
}

// Walks the tree below `view` and stops at views whose layers are kept or wanted, so nothing
// inside them is considered separately. Hidden or fully transparent views are skipped with all
// they hold.
void Screen::wantKeptLayersIn(const View& view, const Window& window, const cairo_region_t* region) {
    for (const auto& subview : view.subviews()) {
        if (subview->isHidden() || subview->presentationAlpha() <= 0) continue;
        KeptLayer& kept = subview->layer().kept();
        if (subview->viewController() && KeptLayer::canKeep(*subview) && !kept.changesEveryFrame()) {
            // Drawn whole this frame anyway, it is drawn into its layer.
            const Rect shown = subview->convertRectToWindowAsShown(subview->shownBounds())
                                   .offsetBy(window.frame().minX(), window.frame().minY());
            const cairo_rectangle_int_t pixels = pixelBox(shown);
            // A new layer is wanted only if the view's whole pixel box is repainted this frame;
            // with half of it in the region the overlap is partial, and the walk goes on into its
            // subviews. A layer already kept is just noted for dropping later.
            if (kept.isKept() ||
                (pixels.width > 0 && cairo_region_contains_rectangle(region, &pixels) == CAIRO_REGION_OVERLAP_IN)) {
                if (!kept.isKept()) kept.want();
                const auto weak = std::weak_ptr<const View>(std::static_pointer_cast<const View>(subview));
                // Comparing owners finds the same view without locking, so each is listed once.
                if (std::none_of(keptViews_.begin(), keptViews_.end(),
                                 [&](const auto& v) { return !v.owner_before(weak) && !weak.owner_before(v); }))
                    keptViews_.push_back(weak);
                continue;
            }
        }
        wantKeptLayersIn(*subview, window, region);
    }
}

void Screen::dropKeptLayersAtRest() {
    if (Animator::shared().isAnimating()) return;
    for (const auto& weak : keptViews_)
        if (auto view = weak.lock()) view->layer().kept().drop();
    keptViews_.clear();
}

void Screen::displayAll() {
    for (auto& window : windows_) {
        window->layoutIfNeeded();
        // Discarded, because the whole screen is painted below and the next displayIfNeeded would
        // otherwise paint this damage again.
        window->takeDamage();
        // What the scrolls moved is painted where it is now.
        window->takeContentScrolls();
    }
    if (!surface_) return;
    cairo_region_t* all = pixelRegion({bounds()});
    paintRegion(all);
    cairo_region_destroy(all);
}

// Rounds outwards and clips to the surface. At scale 2, x from 10.3 to 20.2 becomes 20.6 to 40.4,
// so pixels 20 up to 41, a width of 21. A rect wholly outside gets a width or height of 0, not a
// negative one. Needs a surface.
cairo_rectangle_int_t Screen::pixelBox(const Rect& r) const {
    const int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
    const int x0 = std::max(0, static_cast<int>(std::floor(r.minX() * scale_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.minY() * scale_)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(r.maxX() * scale_)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(r.maxY() * scale_)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

cairo_region_t* Screen::pixelRegion(const std::vector<Rect>& rects) const {
    // Damage is rounded out to whole pixels, so a partial repaint touches
    // exactly the pixels a full repaint would give there.
    cairo_region_t* region = cairo_region_create();
    for (const auto& r : rects) {
        const cairo_rectangle_int_t pixelRect = pixelBox(r);
        // The union merges overlaps, so a pixel in two rects is painted and counted once.
        if (pixelRect.width > 0 && pixelRect.height > 0) cairo_region_union_rectangle(region, &pixelRect);
    }
    return region;
}

void Screen::noteRepainted(const PixelBox& box) {
    if (box.isEmpty()) return;
    const cairo_rectangle_int_t rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    cairo_region_union_rectangle(repainted_, &rect);
}

long Screen::paintRegion(const cairo_region_t* region) {
    long pixels = 0;
    // Each rectangle is painted on its own with a plain rectangular clip:
    // Cairo composites through a single pixel-aligned rectangle exactly as it
    // does unclipped, which a clip of several rectangles does not guarantee.
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        noteRepainted({r.x, r.y, r.x + r.width, r.y + r.height});
        pixels += static_cast<long>(r.width) * r.height;
        cairo_t* cr = cairo_create(surface_);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        // Set after the clip, which is in device pixels; from here on the context works in screen
        // points.
        cairo_scale(cr, scale_, scale_);
        GraphicsContext context(cr);
        // Painting starts at the topmost window that covers the rectangle
        // with opaque paint; black shows where none paints.
        const Rect rect(r.x / scale_, r.y / scale_, r.width / scale_, r.height / scale_);
        OpaqueCover cover(context);
        // Ends one past the topmost covering window, or at 0 if there is none. With three windows
        // of which the middle one covers, it stops at 2, and the step back below starts painting
        // at index 1.
        std::size_t first = windows_.size();
        while (first > 0 && !cover.covers(*windows_[first - 1], rect)) --first;
        if (first > 0) {
            --first;
        } else {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        }
        for (std::size_t i = first; i < windows_.size(); ++i) windows_[i]->paint(context);
        cairo_destroy(cr);
    }
    if (pixels > 0) cairo_surface_flush(surface_);
    return pixels;
}

// Hands over the pixels changed since the last call as rectangles that do not overlap, and starts
// collecting afresh.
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
