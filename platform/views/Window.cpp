/*
 * Collects what a window's tree has to repaint and turns pointer input into calls on its views.
 * Damage is clipped to the window, counted and listed, and each pending content scroll keeps a
 * damage list of its own beside the main one; the two take methods hand the records over and start
 * afresh. A touch sequence goes through sendTouch, which holds one target from touch-down to the
 * end unless a view on the way up captures it.
 */
#include "platform/views/Window.h"

#include "platform/controllers/ViewController.h"
#include "platform/views/Screen.h"

namespace ui {

Window::Window(const Rect& frame) : View(frame) {}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    // The old controller goes through its whole disappearance before the new view is added, so the
    // two root views are never in the window together. A null controller stops after this and
    // leaves the window without a root.
    if (auto old = rootViewController_) {
        old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        old->endAppearanceTransition();
    }
    rootViewController_ = controller;
    if (!controller) return;
    auto view = controller->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    controller->beginAppearanceTransition(true, false);
    addSubview(view);
    controller->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    Screen::mainScreen().addWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

void Window::setFrame(const Rect& frame) {
    // Compares the frame on show, not the model frame: if the call leaves the shown frame as it
    // was, nothing has been uncovered yet and the windows below need no repaint.
    const Rect old = presentationFrame();
    View::setFrame(frame);
    if (presentationFrame() != old) Screen::mainScreen().windowUncovered(*this, old);
}

Point Window::convertPointFromScreen(Point point) const {
    const Rect screenFrame = frame();
    return {point.x - screenFrame.minX(), point.y - screenFrame.minY()};
}

double Window::screenScale() const { return Screen::mainScreen().scale(); }

namespace {
// Adds `rect` to `list`, keeping it short: a rectangle inside one already
// listed adds nothing, and past 32 rectangles they become their union.
void addToDamageList(std::vector<Rect>& list, const Rect& rect) {
    for (const auto& r : list)
        if (r.intersection(rect) == rect) return;
    list.push_back(rect);
    // The 33rd rectangle collapses the list to a single union, which may repaint more than was
    // damaged but never less.
    if (list.size() > 32) {
        Rect all;
        for (const auto& r : list) all = all.united(r);
        list = {all};
    }
}

// A null `view` is in no tree, so damage without a source counts as lying outside every scrolled
// view.
bool isInTreeOf(const View* view, const View* root) {
    for (; view; view = view->superview())
        if (view == root) return true;
    return false;
}
}  // namespace

void Window::addDamage(const Rect& rect) { addDamageFrom(rect, nullptr); }

void Window::addDamage(const Rect& rect, const View& source) { addDamageFrom(rect, &source); }

void Window::addDamageFrom(const Rect& rect, const View* source) {
    Rect clipped = rect.intersection(bounds());
    if (clipped.isEmpty()) return;
    // Counts even a rectangle the list then drops as already covered, because addContentScroll
    // compares this count to learn whether anything was damaged between two scrolls.
    ++damageCount_;
    for (auto& scroll : contentScrolls_)
        if (!isInTreeOf(source, scroll.view.lock().get())) addToDamageList(scroll.damageWhereItWas, clipped);
    addToDamageList(damage_, clipped);
}

std::vector<Rect> Window::takeDamage() {
    std::vector<Rect> taken;
    taken.swap(damage_);
    return taken;
}

void Window::addContentScroll(const View& view, Point originBefore) {
    const Rect visible = view.convertRectToWindowAsShown(view.shownBounds());
    if (visible.isEmpty()) return;
    for (auto& scroll : contentScrolls_) {
        if (scroll.view.lock().get() != &view) continue;
        // The first record stays, with its origin and count. If it was made at count 5 and damage
        // has since raised the count to 6, this second scroll marks the view for repainting; at 5
        // still, the record stands as it is.
        if (scroll.damageCountBefore != damageCount_) scroll.repaints = true;
        return;
    }
    // Views that scroll at once are few; past that many, repaint.
    if (contentScrolls_.size() >= kMostContentScrolls) {
        addDamage(visible);
        return;
    }
    // Copies the damage pending now, since all of it lies on pixels from before the scroll;
    // addDamageFrom extends the copy later.
    contentScrolls_.push_back({std::static_pointer_cast<const View>(view.shared_from_this()), originBefore, visible,
                               damage_, false, damageCount_});
}

std::vector<Window::ContentScroll> Window::takeContentScrolls() {
    std::vector<ContentScroll> taken;
    taken.swap(contentScrolls_);
    return taken;
}

bool Window::sendTouch(TouchPhase phase, Point point, double timestamp) {
    if (phase == TouchPhase::Began) {
        // A new touch-down while one is tracked ends the old sequence.
        if (touch_) sendTouch(TouchPhase::Cancelled, point, timestamp);
        auto target = hitTest(point, nullptr);
        if (!target) return false;
        touch_ = std::make_shared<Touch>(point, timestamp);
        touch_->setView(target);
        touchTarget_ = target;
        captured_ = false;
    }
    if (!touch_ || !touchTarget_) return false;
    touch_->update(phase, point, timestamp);
    // Runs before delivery, so the event that leads to a capture already goes to the capturing
    // view below.
    if (!captured_) offerTouchForCapture(timestamp);
    // Keep target and touch alive through the callback, which may remove the
    // view from the window.
    auto target = touchTarget_;
    auto touch = touch_;
    TouchSet touches({touch});
    Event event(touches, timestamp);
    switch (phase) {
    case TouchPhase::Began: target->touchesBegan(touches, &event); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: target->touchesMoved(touches, &event); break;
    case TouchPhase::Ended: target->touchesEnded(touches, &event); break;
    case TouchPhase::Cancelled: target->touchesCancelled(touches, &event); break;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        touch_.reset();
        touchTarget_.reset();
    }
    return true;
}

void Window::offerTouchForCapture(double timestamp) {
    // Keep the chain alive: a view may leave the tree during the offers.
    std::vector<std::shared_ptr<View>> chain;
    // The touched view is asked first and the window itself is left out, so a touch that hit only
    // the window has no one to offer it to.
    for (View* view = touchTarget_.get(); view && view != this; view = view->superview())
        chain.push_back(view->sharedAs<View>());
    for (const auto& view : chain) {
        if (!view->interceptsTouch(*touch_)) continue;
        auto touched = touchTarget_;
        auto touch = touch_;
        TouchSet touches({touch});
        Event event(touches, timestamp);
        // The touched view lets go first, then the capturing view takes over.
        touched->touchesCancelled(touches, &event);
        captured_ = true;
        touchTarget_ = view;
        view->didCaptureTouch(*touch);
        return;
    }
}

bool Window::sendScrollWheel(Point point, Point delta) {
    auto target = hitTest(point, nullptr);
    // Unlike the capture chain, this walk includes the window.
    for (View* view = target.get(); view; view = view->superview())
        if (view->scrollWheel(delta)) return true;
    return false;
}

}  // namespace ui
