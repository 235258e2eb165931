#pragma once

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

    // `point` (screen space) in window space.
    Point convertPointFromScreen(Point point) const;
    // Pixels per point this window is painted at: the scale of the screen it
    // shows on.
    double screenScale() const;

    // `rect` in window space.
    void addDamage(const Rect& rect);
    std::vector<Rect> takeDamage();
    bool hasDamage() const { return !damage_.empty(); }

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
    bool canBecomeKey_ = true;
    std::shared_ptr<Touch> touch_;
    std::shared_ptr<View> touchTarget_;
    bool captured_ = false;
};

}  // namespace ui
