#include "platform/views/View.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/controllers/ViewController.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/views/Animator.h"
#include "platform/views/OpaqueCover.h"
#include "platform/views/Window.h"

namespace ui {

// Content of 100 x 50 in an area of 200 x 200 at the origin has the factors 2 and 4.
// ScaleAspectFit takes 2 and gives 200 x 100 at (0, 50); ScaleAspectFill takes 4 and gives 400 x
// 200 at (-100, 0), past the area's sides. These two modes divide by the content's size, so it
// must not be zero.
Rect rectPlacingContent(Size content, const Rect& area, ContentMode mode) {
    const Rect& b = area;
    const Size& s = content;
    auto scaled = [&](double factor) {
        Size size{s.width * factor, s.height * factor};
        return Rect(b.midX() - size.width / 2, b.midY() - size.height / 2, size.width, size.height);
    };
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return b;
    case ContentMode::ScaleAspectFit: return scaled(std::min(b.width() / s.width, b.height() / s.height));
    case ContentMode::ScaleAspectFill: return scaled(std::max(b.width() / s.width, b.height() / s.height));
    case ContentMode::Center: return scaled(1);
    case ContentMode::Top: return {b.midX() - s.width / 2, b.minY(), s.width, s.height};
    case ContentMode::Bottom: return {b.midX() - s.width / 2, b.maxY() - s.height, s.width, s.height};
    case ContentMode::Left: return {b.minX(), b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::Right: return {b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::TopLeft: return {b.minX(), b.minY(), s.width, s.height};
    case ContentMode::TopRight: return {b.maxX() - s.width, b.minY(), s.width, s.height};
    case ContentMode::BottomLeft: return {b.minX(), b.maxY() - s.height, s.width, s.height};
    case ContentMode::BottomRight: return {b.maxX() - s.width, b.maxY() - s.height, s.width, s.height};
    }
    return b;
}

namespace {
// Runs `fill` over `area` (user space). Cairo's antialiased curves change with
// the clip, so rounded shapes are filled in tiles; straight ones keep their
// pixels under any clip and are filled directly.
void fillRounded(GraphicsContext& context, const Rect& area, double radius,
                 const std::function<void(GraphicsContext&)>& fill) {
    if (radius > 0) context.drawInTiles(area, [&](GraphicsContext& tile, const Rect&) { fill(tile); });
    else fill(context);
}
}  // namespace

View::View(const Rect& frame)
    : bounds_({0, 0}, frame.size), center_(frame.center()), layer_(*this) {}

View::~View() {
    // A subview that someone else still holds outlives this view, and its raw back pointer must
    // not dangle.
    for (auto& subview : subviews_) subview->superview_ = nullptr;
}

// The frame is not stored but worked out from the centre and the size, so scrolling, which changes
// the origin of the bounds, leaves it alone.
Rect View::frame() const {
    return {center_.x - bounds_.width() / 2, center_.y - bounds_.height() / 2, bounds_.width(), bounds_.height()};
}

void View::setFrame(const Rect& frame) {
    // The frame is kept as a centre and a size; a frame made from them may
    // differ from the one given in the last bit, so both are compared.
    if (frame == this->frame() || (frame.center() == center_ && frame.size == bounds_.size)) return;
    Rect old = presentationFrame();
    const Size oldSize = bounds_.size;
    bool resized = frame.size != oldSize;
    // Damaged once before the change and once after it, so both the area left behind and the area
    // newly covered are repainted.
    damageVisualExtent();
    bounds_.size = frame.size;
    center_ = frame.center();
    Animator::shared().viewFrameChanged(*this, old);
    damageVisualExtent();
    if (resized) {
        resizeSubviewsWithOldSize(oldSize);
        setNeedsLayout();
        if (superview_) superview_->setNeedsLayout();
    }
}

void View::setBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    Rect frameNow = frame();
    Point oldOrigin = presentationBoundsOrigin();
    const Size oldSize = bounds_.size;
    bool resized = bounds.size != oldSize;
    bool moved = bounds.origin != bounds_.origin;
    // A pure scroll of a view that clips to a plain rectangle is reported to the window as moved
    // content instead of as damage to the whole view.
    if (!resized && scrollsByMovingContent()) {
        // Told first, an animation keeps the old origin on show throughout,
        // so the window hears only of what the screen shows.
        Animator::shared().viewBoundsOriginChanged(*this, oldOrigin);
        bounds_ = bounds;
        shownBoundsOriginChanged(oldOrigin);
        return;
    }
    damageVisualExtent();
    // Both old values are taken before bounds_ changes, as the animator needs what was on show.
    // Growing a 100 x 100 view centred at (50, 50) to a width of 120 moves its frame's left edge
    // from 0 to -10.
    const Rect oldFrame = presentationFrame();
    bounds_ = bounds;
    // The centre stays; the frame grows or shrinks around it.
    center_ = frameNow.center();
    if (moved) Animator::shared().viewBoundsOriginChanged(*this, oldOrigin);
    if (resized) Animator::shared().viewFrameChanged(*this, oldFrame);
    damageVisualExtent();
    if (resized) {
        resizeSubviewsWithOldSize(oldSize);
        setNeedsLayout();
    }
}

// Handles direct subviews only; setFrame calls this again on each one whose size changes, which
// carries the resize further down.
void View::resizeSubviewsWithOldSize(Size oldSize) {
    if (!autoresizesSubviews_) return;
    // Copy: a subview's resize may reach code that changes the subviews.
    auto children = subviews_;
    for (auto& subview : children)
        if (subview->autoresizingMask_ != AutoresizingMask::None)
            subview->setFrame(autoresizedFrame(subview->frame(), subview->autoresizingMask_, oldSize, bounds_.size));
}

void View::setCenter(const Point& center) {
    if (center == center_) return;
    Rect old = presentationFrame();
    damageVisualExtent();
    center_ = center;
    Animator::shared().viewFrameChanged(*this, old);
    damageVisualExtent();
}

// Searches depth first and starts with this view, so of several views with the same tag the first
// in that order wins.
std::shared_ptr<View> View::viewWithTag(std::int64_t tag) {
    if (tag_ == tag) return sharedAs<View>();
    for (auto& subview : subviews_)
        if (auto found = subview->viewWithTag(tag)) return found;
    return nullptr;
}

void View::setBackgroundColor(const std::optional<Color>& color) {
    changeProperty(backgroundColor_, color, PropertyEffect::Paint);
}

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    damageVisualExtent();
    hidden_ = hidden;
    damageVisualExtent();
}

void View::setAlpha(double alpha) {
    // Clamped before the comparison, so setting 1.5 on an opaque view counts as no change.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    double old = presentationAlpha();
    alpha_ = alpha;
    Animator::shared().viewAlphaChanged(*this, old);
    damageVisualExtent();
}

void View::setContentMode(ContentMode mode) { changeProperty(contentMode_, mode, PropertyEffect::Paint); }

// The nearest colour set on the way up wins, so a view without its own follows its ancestors.
Color View::tintColor() const {
    for (const View* view = this; view; view = view->superview_)
        if (view->tintColor_) return *view->tintColor_;
    return Color::systemBlueColor();
}

void View::setTintColor(const std::optional<Color>& color) {
    if (color == tintColor_) return;
    tintColor_ = color;
    // Covers the subviews as well, since those without a tint of their own inherit this one.
    damageVisualExtent();
    tintColorDidChangeRecursive();
}

void View::tintColorDidChangeRecursive() {
    layer_.kept().contentChanged();
    tintColorDidChange();
    for (auto& subview : subviews_) subview->tintColorDidChangeRecursive();
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubviewAtIndex(view, subviews_.size()); }

// Adds, moves or reorders a view. An index past the end means the front, and a null view or this
// view itself is ignored.
void View::insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this) return;
    auto keep = view;
    if (view->superview_ == this) {
        auto at = std::find(subviews_.begin(), subviews_.end(), view);
        // Taking the view out shifts the later ones down by one. To move A in [A, B, C] to index
        // 3, the index drops to 2, the list becomes [B, C], and the insert gives [B, C, A].
        if (at - subviews_.begin() < static_cast<std::ptrdiff_t>(index) && index > 0) --index;
        subviews_.erase(at);
    } else if (view->superview_) {
        // Told of its window once it is in place, so a move within the window
        // keeps a first responder.
        view->detachFromSuperview();
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    // Runs for a reorder in the same parent too, so didMoveToWindow can be called without a change
    // of window.
    view->setWindowRecursive();
    view->damageVisualExtent();
    setNeedsLayout();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    if (view && view->superview_ == this) insertSubviewAtIndex(view, subviews_.size());
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // Alive until the tree heard it left the window.
    auto keep = sharedAs<View>();
    detachFromSuperview();
    setWindowRecursive();
}

// Needs a superview. It does not tell the tree about its window; the callers do that once the view
// is in its final place.
void View::detachFromSuperview() {
    View* parent = superview_;
    // Has to happen while superview_ is still set, because the damaged area is mapped to the
    // window through it.
    damageVisualExtent();
    auto keep = sharedAs<View>();
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    superview_ = nullptr;
    parent->setNeedsLayout();
}

// Walks up to the root on each call and gives null if the root is not a Window, as in a tree that
// is not on screen.
Window* View::window() const {
    const View* root = this;
    while (root->superview_) root = root->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(root));
}

void View::setWindowRecursive() {
    // As on the phone, a first responder taken out of its window gives up
    // the keyboard: a field on a screen that went away ends its editing.
    if (isFirstResponder() && !window()) resignFirstResponder();
    // Its content may have changed while it was out of the window unheard.
    layer_.kept().drop();
    didMoveToWindow();
    for (auto& subview : subviews_) subview->setWindowRecursive();
}

// Each step takes off the view's bounds origin and adds its frame's origin. With a frame at (10,
// 20) and a bounds origin of (0, 100), the point (5, 150) becomes (15, 70) in the superview. The
// walk ends early if the target is an ancestor; a null target means the root's space.
Point View::convertPointToView(Point point, const View* view) const {
    if (view == this) return point;
    // Up to window space, then down into the target.
    for (const View* v = this; v && v->superview_; v = v->superview_) {
        Rect f = v->frame();
        point = {point.x - v->bounds_.minX() + f.minX(), point.y - v->bounds_.minY() + f.minY()};
        if (v->superview_ == view) return point;
    }
    if (!view) return point;
    return view->convertPointFromView(point, nullptr);
}

Point View::convertPointFromView(Point point, const View* view) const {
    if (view == this) return point;
    if (view) point = view->convertPointToView(point, nullptr);
    // The path is collected upwards but must be applied from the root down, undoing the steps of
    // convertPointToView: (15, 70) turns back into (5, 150).
    std::vector<const View*> chain;
    for (const View* v = this; v && v->superview_; v = v->superview_) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Rect f = (*it)->frame();
        point = {point.x - f.minX() + (*it)->bounds_.minX(), point.y - f.minY() + (*it)->bounds_.minY()};
    }
    return point;
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    // Views are only shifted against each other, not scaled, so the size carries over as it is.
    return {convertPointToView(rect.origin, view), rect.size};
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    return {convertPointFromView(rect.origin, view), rect.size};
}

bool View::pointInside(Point point, const Event*) const { return bounds_.contains(point); }

// Finds the deepest view that takes the touch. A point outside this view ends the search here, so
// the part of a subview that sticks out of its parent gets no touches. Frames and alpha are the
// model's: during an animation a view is hit where it will end up.
std::shared_ptr<View> View::hitTest(Point point, const Event* event) {
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_ || !pointInside(point, event)) return nullptr;
    // Later subviews are painted on top, so they are asked first.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto& subview = *it;
        Rect f = subview->frame();
        // Subview frames are in this view's bounds space.
        Point inSubview{point.x - f.minX() + subview->bounds_.minX(), point.y - f.minY() + subview->bounds_.minY()};
        if (auto hit = subview->hitTest(inSubview, event)) return hit;
    }
    return sharedAs<View>();
}

void View::setNeedsDisplay() { setNeedsDisplayInRect(bounds_); }

void View::setNeedsDisplayInRect(const Rect& rect) {
    contentChanged();
    Window* root = window();
    if (!root) return;
    addDamageInRect(drawsInTiles_ ? roundedOutToTiles(rect, *root) : rect, *root);
}

void View::setDrawsInTiles(bool drawsInTiles) { changeProperty(drawsInTiles_, drawsInTiles, PropertyEffect::Paint); }

Rect View::convertRectToWindowAsShown(const Rect& rect) const {
    Rect r = rect;
    for (const View* v = this; v->superview_; v = v->superview_) {
        Rect f = v->presentationFrame();
        Point origin = v->presentationBoundsOrigin();
        r = r.offsetBy(f.minX() - origin.x, f.minY() - origin.y);
        // By now r is in the superview's space, as f is, so the two can be cut against each other.
        // A rectangle wholly hidden by a masking view ends up empty.
        if (v->layer_.masksToBounds()) r = r.intersection(f);
        if (r.isEmpty()) return {};
    }
    return r;
}

void View::addDamageInRect(const Rect& rect, Window& root) {
    // Damage follows what is on screen, so it uses the presentation frames.
    const Rect r = convertRectToWindowAsShown(rect);
    if (!r.isEmpty()) root.addDamage(r, *this);
}

// Widens a damaged rectangle to whole drawing tiles, so that a tile is not repainted in part.
Rect View::roundedOutToTiles(const Rect& rect, const Window& root) const {
    // The view's own drawing stays inside its bounds, so tiles are cut there;
    // what lies outside (an overflowing subview's part) is damaged as given.
    const Rect shown = shownBounds();
    const Rect drawn = rect.intersection(shown);
    if (drawn.isEmpty()) return rect;
    // While its size animates, its tiles are laid over the drawing as placed
    // in the bounds on show; all of them are damaged then.
    if (showsOtherSize()) return rect.united(shown);
    // Own space to screen points as painted now, window included; times the
    // scale, that is where drawInTiles finds the shown bounds on the device.
    Point offset;
    for (const View* v = this; v; v = v->superview_) {
        Rect f = v->presentationFrame();
        Point origin = v->presentationBoundsOrigin();
        offset = offset + Point{f.minX() - origin.x, f.minY() - origin.y};
    }
    const double scale = root.screenScale();
    // The grid of tiles starts at the corner of the shown bounds, and the drawn part picks the
    // columns and rows it touches.
    const auto columns = GraphicsContext::tilesCovering((shown.minX() + offset.x) * scale,
                                                        (drawn.minX() + offset.x) * scale,
                                                        (drawn.maxX() + offset.x) * scale);
    const auto rows = GraphicsContext::tilesCovering((shown.minY() + offset.y) * scale,
                                                     (drawn.minY() + offset.y) * scale,
                                                     (drawn.maxY() + offset.y) * scale);
    // Back from device pixels to this view's own space: at scale 2 with an offset of 10, pixel 40
    // lies at 40 / 2 - 10 = 10.
    const double left = columns.startPixel() / scale - offset.x, top = rows.startPixel() / scale - offset.y;
    const Rect tiles(left, top, columns.endPixel() / scale - offset.x - left, rows.endPixel() / scale - offset.y - top);
    return rect.united(tiles.intersection(shown));
}

// Gives the extent in the superview's space, subviews included. With a frame of (10, 10, 100, 100)
// and an unscrolled subview extent of (90, 0, 50, 20), the subview lands at (100, 10) and the
// result is (10, 10, 140, 100). Hidden subviews count too, so the extent can be larger than what
// gets painted.
Rect View::paintedExtent() const {
    Rect f = presentationFrame();
    // A border or rounded corner stays inside the frame; subviews may leave it
    // unless the view masks them.
    if (layer_.masksToBounds()) return f;
    Rect extent = f;
    Point origin = presentationBoundsOrigin();
    for (const auto& subview : subviews_) {
        Rect sub = subview->paintedExtent().offsetBy(f.minX() - origin.x, f.minY() - origin.y);
        extent = extent.united(sub);
    }
    return extent;
}

void View::contentChanged() {
    for (View* v = this; v; v = v->superview_) v->layer_.kept().contentChanged();
}

void View::damageVisualExtent() {
    // The superview's tree paints this view's change; this view's own
    // content stays as it is.
    if (superview_) superview_->contentChanged();
    if (!superview_) {
        if (Window* root = window()) root->addDamage(root->bounds());
        return;
    }
    // The superview's content does not change, so its tiles need not be
    // damaged whole.
    if (Window* root = window()) superview_->addDamageInRect(paintedExtent(), *root);
}

void View::drawRect(GraphicsContext&, const Rect&) {}

void View::paint(GraphicsContext& context) const {
    double alpha = presentationAlpha();
    if (hidden_ || alpha <= 0) return;
    // A kept layer stands for the whole tree where that is exact.
    if (layer_.kept().paint(*this, context)) return;
    Rect f = presentationFrame();
    context.saveGState();
    context.translateCTM(f.minX(), f.minY());
    if (alpha < 1) context.beginTransparencyLayer(alpha);
    Point origin = presentationBoundsOrigin();
    context.translateCTM(-origin.x, -origin.y);
    paintContents(context);
    if (alpha < 1) context.endTransparencyLayer();
    context.restoreGState();
}

// Paints from back to front: background, own drawing, subviews, border. The mask applies to the
// middle two only, and the state is restored before the border, which therefore lies over the
// subviews.
void View::paintContents(GraphicsContext& context) const {
    Rect clip = context.clipBounds();
    if (clip.isEmpty()) return;
    const double radius = layer_.cornerRadius();
    const Rect shown = shownBounds();
    if (backgroundColor_ && backgroundColor_->alpha() > 0 && clip.intersects(shown)) {
        fillRounded(context, shown, radius, [&](GraphicsContext& into) {
            into.setFillColor(*backgroundColor_);
            into.beginPath();
            into.addRoundedRect(shown, radius);
            into.fillPath();
        });
    }
    context.saveGState();
    if (layer_.masksToBounds()) context.clipToRoundedRect(shown, radius);
    // Read again after the mask was set, so subviews outside a masking view's bounds are skipped.
    Rect dirty = context.clipBounds();
    if (!dirty.isEmpty()) {
        if (dirty.intersects(shown)) drawContent(context, shown, dirty.intersection(shown));
        // A subview that later opaque ones paint over is not painted.
        OpaqueCover cover(context);
        for (std::size_t i = 0; i < subviews_.size(); ++i) {
            const Rect extent = subviews_[i]->paintedExtent();
            // The search for covering views starts at i + 1, because only later siblings are
            // painted over this one.
            if (extent.intersects(dirty) && !cover.hidesUnder(extent, subviews_, i + 1)) subviews_[i]->paint(context);
        }
    }
    context.restoreGState();
    const double border = layer_.borderWidth();
    if (border > 0 && clip.intersects(shown)) {
        // The ring between the rounded bounds and the rounded inner edge.
        fillRounded(context, shown, radius, [&](GraphicsContext& into) {
            into.setFillColor(layer_.borderColor());
            into.beginPath();
            into.addRoundedRect(shown, radius);
            // For bounds of 100 x 100, a radius of 10 and a border of 3, the inner edge is 94 x 94
            // with a radius of 7. A border wider than the radius gets square inner corners.
            into.addRoundedRect(shown.insetBy(border, border), std::max(0.0, radius - border));
            into.fillPathEvenOdd();
        });
    }
}

// While the size animates, drawRect still draws in the model size and the result is scaled into
// the bounds on show. With ScaleToFill, a view of 200 x 100 shown at 100 x 50 is drawn at a scale
// of 0.5.
void View::drawContent(GraphicsContext& context, const Rect& shown, const Rect& dirty) const {
    // A view's own drawing stays inside its bounds, as its damage does.
    context.saveGState();
    context.clipToRect(shown);
    Rect area = shown, dirtyInArea = dirty;
    if (showsOtherSize()) {
        // Nothing was laid out in bounds without area.
        area = Rect(presentationBoundsOrigin(), bounds_.size);
        if (area.isEmpty()) return context.restoreGState();
        const Rect placed = rectPlacingContent(area.size, shown, contentMode_);
        context.translateCTM(placed.minX(), placed.minY());
        context.scaleCTM(placed.width() / area.width(), placed.height() / area.height());
        // The last transform acts on a point first: the area's corner goes to zero, then the scale
        // applies, then the move to the placed rectangle.
        context.translateCTM(-area.minX(), -area.minY());
        // The clip is read back under the new transform, so it is in the space drawRect draws in.
        dirtyInArea = context.clipBounds().intersection(area);
    }
    auto* self = const_cast<View*>(this);
    if (drawsInTiles_)
        context.drawInTiles(area, [self](GraphicsContext& tile, const Rect& tileRect) { self->drawRect(tile, tileRect); });
    else
        self->drawRect(context, dirtyInArea);
    context.restoreGState();
}

void View::setNeedsLayout() { needsLayout_ = true; }

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call, so a setNeedsLayout made during layout is kept for the next
        // pass.
        needsLayout_ = false;
        layoutSubviews();
        if (controller_) controller_->viewDidLayoutSubviews();
    }
    // Copy: layout may add or remove subviews.
    auto children = subviews_;
    // Subviews come after their parent, which may just have resized them, and are visited even if
    // this view needed no layout.
    for (auto& subview : children) subview->layoutIfNeeded();
}

void View::sizeToFit() {
    Size size = sizeThatFits(bounds_.size);
    Rect f = frame();
    // Keeps the top left corner; the centre moves with the new size.
    setFrame({f.origin, size});
}

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               std::function<void(bool)> completion) {
    Animator::shared().animate(duration, animations, std::move(completion));
}

// The origin and the size can animate apart, so each comes from its own presentation value. Where
// none is set, the three getters below fall back to the model.
Rect View::shownBounds() const { return {presentationBoundsOrigin(), presentationFrame().size}; }

Rect View::presentationFrame() const { return presentationFrame_.value_or(frame()); }

double View::presentationAlpha() const { return presentationAlpha_.value_or(alpha_); }

Point View::presentationBoundsOrigin() const { return presentationBoundsOrigin_.value_or(bounds_.origin); }

// Sets what is shown without touching the model; an empty value returns that property to the
// model's.
void View::setPresentation(std::optional<Rect> frame, std::optional<double> alpha, std::optional<Point> boundsOrigin) {
    const Point originBefore = presentationBoundsOrigin();
    // Has to be worked out before the fields are overwritten, as it compares the new values with
    // those on show. View::frame() is spelled out because the parameter hides the method.
    const bool scrollsOnly = scrollsByMovingContent() && frame.value_or(View::frame()) == presentationFrame() &&
                             alpha.value_or(alpha_) == presentationAlpha();
    if (!scrollsOnly) damageVisualExtent();
    presentationFrame_ = frame;
    presentationAlpha_ = alpha;
    presentationBoundsOrigin_ = boundsOrigin;
    if (scrollsOnly) shownBoundsOriginChanged(originBefore);
    else damageVisualExtent();
}

// Moving the content is enough only if nothing shows outside the frame and the clip is a plain
// rectangle; rounded corners would have to stay put while the content moves.
bool View::scrollsByMovingContent() const {
    return superview_ && layer_.masksToBounds() && layer_.cornerRadius() == 0 && !drawsInTiles_;
}

void View::shownBoundsOriginChanged(Point originBefore) {
    if (presentationBoundsOrigin() == originBefore) return;
    contentChanged();
    if (Window* root = window()) root->addContentScroll(*this, originBefore);
}

// Events pass from a controller's view to the controller, and from other views to the superview; a
// root without a controller ends the chain.
Responder* View::nextResponder() const {
    if (controller_) return controller_;
    return superview_;
}

void View::describe(nlohmann::ordered_json& into) const {
    // frame() is in the superview's space, so the conversion starts there. Position and alpha are
    // the model's, not those of a running animation.
    Rect inWindow = superview_ ? superview_->convertRectToView(frame(), nullptr) : frame();
    into["class"] = className();
    into["frame"] = {inWindow.minX(), inWindow.minY(), inWindow.width(), inWindow.height()};
    into["tag"] = tag_;
    into["hidden"] = hidden_;
    into["alpha"] = alpha_;
    if (!outletName_.empty()) into["outlet"] = outletName_;
    if (isFirstResponder()) into["firstResponder"] = true;
    if (backgroundColor_)
        into["backgroundColor"] = {backgroundColor_->red(), backgroundColor_->green(), backgroundColor_->blue(),
                                   backgroundColor_->alpha()};
}

}  // namespace ui
