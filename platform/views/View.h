#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/views/AutoresizingMask.h"
#include "platform/views/Layer.h"
#include "platform/views/PropertyEffect.h"
#include "platform/views/Responder.h"

namespace ui {

class GraphicsContext;
class ViewController;
class Window;

enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// Where content of size `content` goes in `area` for `mode`, in the space of
// `area`: an image view places its picture so, and a view whose size animates
// places the drawing it made for its model size in the size on show.
Rect rectPlacingContent(Size content, const Rect& area, ContentMode mode);

// A rectangle of the screen that draws itself and holds subviews. A parent
// owns its subviews; `superview()` is a plain back pointer, cleared on removal.
//
// Coordinate spaces: frame() and center() are in the superview's space;
// bounds() is the view's own space (drawing, hit testing, touch locations).
class View : public Responder {
public:
    explicit View(const Rect& frame = {});
    ~View() override;
    static std::shared_ptr<View> create(const Rect& frame = {}) { return std::make_shared<View>(frame); }

    // Geometry. frame and center: superview space. bounds: own space.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(const Point& center);

    // How this view's frame (superview space) follows its superview's bounds
    // size when that changes; None (the default) keeps the frame.
    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    // Whether a change of this view's bounds size moves and resizes its
    // subviews by their masks; true by default.
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    // The first view of this subtree (this one included) with `tag`.
    std::shared_ptr<View> viewWithTag(std::int64_t tag);

    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const std::optional<Color>& color);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool clipsToBounds() const { return layer_.masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_.setMasksToBounds(clips); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // The tint of this view: its own, else its superview's, else system blue.
    Color tintColor() const;
    void setTintColor(const std::optional<Color>& color);

    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    // Hierarchy.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    // A view of the removed tree that is the first responder resigns.
    void removeFromSuperview();
    // The window at the root of this view's tree, if it is in one.
    Window* window() const;

    // Coordinate conversion. `point` or `rect` is in this view's own space and
    // is returned in `view`'s own space (window space for null), or back.
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Rect convertRectFromView(const Rect& rect, const View* view) const;
    // `rect` (own space) in window space as it is on screen now (the
    // presentation geometry), cut by the masks of this view and of the views
    // it lies in; empty when they leave none of it on show.
    Rect convertRectToWindowAsShown(const Rect& rect) const;

    // Hit testing; `point` is in this view's own space. Hidden views, views
    // with alpha below 0.01 and views that take no interaction are skipped;
    // subviews are asked topmost first.
    virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;

    // Touch capture. Each event of a touch sequence is first shown to the view
    // hit at touch-down and then to its superviews, innermost first; one that
    // answers true takes the rest of the sequence over: the touched view gets
    // touchesCancelled, the capturing view didCaptureTouch, and the events that
    // follow go to the capturing view. A scroll view captures a drag this way.
    virtual bool interceptsTouch(const Touch& /*touch*/) { return false; }
    virtual void didCaptureTouch(const Touch& /*touch*/) {}
    // A scroll wheel turned over this view by `delta` (content points).
    // Returns whether the view moved its content; only views that scroll do,
    // and the window offers the turn to the next superview otherwise.
    virtual bool scrollWheel(Point /*delta*/) { return false; }

    // Painting. These only mark damage; the window repaints it once a frame.
    void setNeedsDisplay();
    // `rect` in this view's own space. A view that draws in tiles has it
    // rounded out to the whole tiles it meets (within the bounds as shown).
    void setNeedsDisplayInRect(const Rect& rect);
    // Draws the view's own content. `context` is in the view's own space;
    // `dirtyRect` (own space) is the part that needs drawing.
    virtual void drawRect(GraphicsContext& context, const Rect& dirtyRect);
    // A view that draws in tiles is drawn through GraphicsContext::drawInTiles
    // over its bounds as shown: drawRect is called once per tile that needs
    // drawing, with a context for that tile alone and the tile's rectangle
    // (own space) as `dirtyRect`. Its damage covers whole tiles, so a partial
    // repaint gives exactly the pixels of a full one even for antialiased
    // paths, provided each tile draws only what can reach `dirtyRect` (Cairo's
    // pixels in a tile can change with any part of a path). Off by default.
    bool drawsInTiles() const { return drawsInTiles_; }
    void setDrawsInTiles(bool drawsInTiles);
    // Toolkit use: paints this view and its subviews into `context`, whose
    // user space is the superview's own space.
    void paint(GraphicsContext& context) const;
    // Toolkit use: paints the content, subviews and border in own space.
    void paintContents(GraphicsContext& context) const;
    // The extent this view's tree paints, in the superview's space.
    Rect paintedExtent() const;
    // Whether a change of the bounds origin alone moves everything this view
    // paints but its background, which stays put: it is in a superview,
    // masks its subviews to square bounds and does not draw in tiles (their
    // grid is fixed to the frame). The screen may then move its pixels.
    bool scrollsByMovingContent() const;

    // Layout: setNeedsLayout marks, layoutIfNeeded runs layoutSubviews for
    // marked views of this subtree, parents first; a controller's root view
    // then tells its controller (viewDidLayoutSubviews).
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { return size; }
    void sizeToFit();

    // Animation of frame, center and alpha: changes made inside `animations`
    // take effect at once in the model and are shown moving over `duration`
    // seconds on the run loop's clock; `completion` runs when all finished.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool)> completion = {});
    // What is on screen while an animation runs; the model value otherwise.
    // The frame is in superview space, the bounds origin in own space.
    Rect presentationFrame() const;
    double presentationAlpha() const;
    Point presentationBoundsOrigin() const;
    // The bounds as on screen (own space): an animated scroll moves their
    // origin and an animated resize their size, and drawing and damage both
    // stay inside them.
    Rect shownBounds() const;

    // The controller whose root view this is, if any.
    ViewController* viewController() const { return controller_; }
    void setViewController(ViewController* controller) { controller_ = controller; }
    Responder* nextResponder() const override;

    // The outlet name the template connected this view to on its screen.
    const std::string& outletName() const { return outletName_; }
    void setOutletName(std::string name) { outletName_ = std::move(name); }

    // Adds this view's own fields to a view-tree dump.
    virtual void describe(nlohmann::ordered_json& into) const;

    // Toolkit use: the animator sets and clears what is on screen.
    void setPresentation(std::optional<Rect> frame, std::optional<double> alpha, std::optional<Point> boundsOrigin);

protected:
    // Sets `field` to `value`; when that changed it, marks what `effects` asks
    // for and returns true, and marks nothing otherwise. A setter of how the
    // view looks or lays out goes through this, and one that does more after a
    // change does it when this returns true.
    template <class T, class U>
    bool changeProperty(T& field, U&& value, PropertyEffect effects) {
        if (value == field) return false;
        field = std::forward<U>(value);
        if (hasEffect(effects, PropertyEffect::Paint)) setNeedsDisplay();
        if (hasEffect(effects, PropertyEffect::Layout)) setNeedsLayout();
        return true;
    }

    virtual void didMoveToWindow() {}
    // Called on this view and every view below it when setTintColor changes
    // the tint of any of them, so views that colour parts with it can follow.
    virtual void tintColorDidChange() {}

private:
    friend class Layer;
    // Damages what this view's tree paints now, in its superview.
    void damageVisualExtent();
    // What this view's tree paints changed, and so did what the trees of its
    // superviews paint: their kept layers are dropped.
    void contentChanged();
    // For a view that scrolls by moving its content: the bounds origin on
    // show may have changed from `originBefore` (own space), and nothing else
    // on show did. The window hears of a scroll instead of being damaged.
    void shownBoundsOriginChanged(Point originBefore);
    // Adds `rect` (own space) to the window's damage, as it is on screen.
    void addDamageInRect(const Rect& rect, Window& root);
    // `rect` (own space) grown to the whole tiles of the grid this view is
    // drawn in when it draws in tiles, within the bounds as shown; `root` is
    // the window it paints in.
    Rect roundedOutToTiles(const Rect& rect, const Window& root) const;
    // Takes this view out of its superview's subviews, without telling the
    // tree of its window.
    void detachFromSuperview();
    void setWindowRecursive();
    // Whether the size on show differs from the model size, as while a resize
    // animates.
    bool showsOtherSize() const { return presentationFrame().size != bounds_.size; }
    // Draws the view's own content clipped to the bounds as shown, `shown`,
    // where `dirty` needs it (both own space). While the size on show differs
    // from the model size, drawRect still lays out in the model bounds and
    // that drawing is placed in `shown` by the content mode.
    void drawContent(GraphicsContext& context, const Rect& shown, const Rect& dirty) const;
    void tintColorDidChangeRecursive();
    // Applies the subviews' masks after the bounds size changed from `oldSize`.
    void resizeSubviewsWithOldSize(Size oldSize);

    Rect bounds_;
    Point center_;
    std::int64_t tag_ = 0;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    bool hidden_ = false;
    double alpha_ = 1;
    bool userInteractionEnabled_ = true;
    bool drawsInTiles_ = false;
    bool autoresizesSubviews_ = true;
    AutoresizingMask autoresizingMask_ = AutoresizingMask::None;
    bool needsLayout_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Layer layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    ViewController* controller_ = nullptr;
    std::string outletName_;
    std::optional<Rect> presentationFrame_;
    std::optional<double> presentationAlpha_;
    std::optional<Point> presentationBoundsOrigin_;
};

}  // namespace ui
