#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/views/View.h"

namespace ui {

class ViewController;

// The root of a view tree on the screen. It collects the damage of its tree
// (window space) and delivers touches: the view hit at touch-down receives
// the whole sequence, also when the finger leaves it (implicit capture),
// unless a view on its way up takes the sequence over (View::interceptsTouch).
//
// Coordinate spaces, all in points. Screen space has its origin at the
// screen's top left; script commands and the pointer give points in it. A
// window has no superview, so its frame is in screen space, and window space
// (its own space) has its origin at the frame's top left. Views convert their
// own space to window space with View::convertPointToView(point, nullptr).
class Window : public View {
public:
    explicit Window(const Rect& frame = {});
    static std::shared_ptr<Window> create(const Rect& frame) { return std::make_shared<Window>(frame); }

    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
    // Installs the controller's view, sized to the window; the old root
    // controller disappears and the new one appears.
    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    // Puts the window on the screen, above the others.
    void makeKeyAndVisible();
    // A window that cannot become key (the keyboard's) never counts as the
    // screen's key window, though it shows and takes touches.
    bool canBecomeKeyWindow() const { return canBecomeKey_; }
    void setCanBecomeKeyWindow(bool can) { canBecomeKey_ = can; }

    // `frame` in screen space. What the window no longer covers is repainted
    // in the windows below it.
    void setFrame(const Rect& frame) override;

    // `point` (screen space) in window space.
    Point convertPointFromScreen(Point point) const;
    // Pixels per point this window is painted at: the scale of the screen it
    // shows on.
    double screenScale() const;

    // `rect` in window space.
    void addDamage(const Rect& rect);
    // Toolkit use: damage `rect` (window space) that `source`, a view of this
    // window's tree, added for what it paints where it is on show now.
    void addDamage(const Rect& rect, const View& source);
    std::vector<Rect> takeDamage();
    bool hasDamage() const { return !damage_.empty(); }

    // A view of this window's tree whose bounds origin on show moved, the
    // rest of it staying put: its content moved on screen. `originBefore`
    // (the view's own space) is what the screen showed; `visibleBefore`
    // (window space) is the part of the view that was on show.
    // `damageWhereItWas` (window space) is the damage that may lie on pixels
    // the scroll moves: all that was added before the scroll, and what views
    // outside the scrolled view added since. What the scrolled view and its
    // subviews added since lies where their content is now, so it does not
    // move. `repaints`: the view is to be repainted rather than its pixels
    // moved. `damageCountBefore`: how many damage rectangles the window had
    // been given when the scroll was recorded.
    struct ContentScroll {
        std::weak_ptr<const View> view;
        Point originBefore;
        Rect visibleBefore;
        std::vector<Rect> damageWhereItWas;
        bool repaints = false;
        std::uint64_t damageCountBefore = 0;
    };
    // Toolkit use: `view`, which scrolls by moving its content, no longer
    // shows its bounds origin at `originBefore` (own space). The screen moves
    // the pixels it painted where that gives exactly the pixels of a repaint,
    // and repaints the view otherwise. A view's first scroll since the last
    // repaint is kept: it tells what the screen shows. Damage added between
    // two scrolls of a view may lie where its content was in between, so the
    // view is then repainted.
    void addContentScroll(const View& view, Point originBefore);
    std::vector<ContentScroll> takeContentScrolls();

    // Delivers one touch event at `point` (window space). Returns whether a
    // view received it.
    bool sendTouch(TouchPhase phase, Point point, double timestamp);
    bool isTracking() const { return static_cast<bool>(touch_); }
    // A scroll wheel turned over `point` (window space): the innermost scroll
    // view there moves its content by `delta` (content points). Returns
    // whether one did.
    bool sendScrollWheel(Point point, Point delta);

    Responder* nextResponder() const override { return nullptr; }

private:
    // Offers the touch to the touched view and its superviews; one that takes
    // it becomes the target.
    void offerTouchForCapture(double timestamp);

    std::shared_ptr<ViewController> rootViewController_;
    std::vector<Rect> damage_;
    // `source`: the view that damaged, if one did.
    void addDamageFrom(const Rect& rect, const View* source);
    // Rectangles ever passed to addDamage that were not empty.
    std::uint64_t damageCount_ = 0;
    static constexpr std::size_t kMostContentScrolls = 8;
    std::vector<ContentScroll> contentScrolls_;
    bool canBecomeKey_ = true;
    std::shared_ptr<Touch> touch_;
    std::shared_ptr<View> touchTarget_;
    bool captured_ = false;
};

}  // namespace ui
