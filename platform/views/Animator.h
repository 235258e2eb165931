#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"

namespace ui {

class View;

// Runs view-property animations. Inside an animation block, setting a view's
// frame, centre, alpha or bounds (origin and size) records where it was on screen; the model value
// changes at once and the presentation moves from the old to the new value
// over the duration (ease in, ease out) as the run loop's clock advances.
class Animator {
public:
    static Animator& shared();

    // `framesOnDevicePixels`: the frames the block moves are shown with their
    // origins rounded to the screen's device pixel grid (screen points times
    // the scale), so what moves lands on whole pixels in every frame and the
    // screen may copy its kept pixels (KeptLayer) instead of drawing it.
    void animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion,
                 bool framesOnDevicePixels = false);
    // Called by View's setters with the value that was on screen before.
    void viewFrameChanged(View& view, const Rect& oldPresentation);
    void viewAlphaChanged(View& view, double oldPresentation);
    void viewBoundsOriginChanged(View& view, Point oldPresentation);
    // Shows the view's bounds origin at its model value at once, as a finger
    // stopping a scroll does; its other animated properties go on. When
    // nothing of the view moves any more, its block's completion runs with false.
    void stopBoundsOriginAnimation(View& view);

    // Moves every running animation to time `now`; finished ones end and
    // their completions run.
    void tick(double now);
    bool isAnimating() const { return !animations_.empty(); }

private:
    Animator();
    struct Group {
        int running = 0;
        std::function<void(bool)> completion;
    };
    struct Start {
        std::optional<Rect> frame;
        std::optional<double> alpha;
        std::optional<Point> boundsOrigin;
    };
    struct Animation {
        std::weak_ptr<View> view;
        Start from;
        double start = 0;
        double duration = 0;
        std::shared_ptr<Group> group;
        bool onDevicePixels = false;
    };
    Animation* animationFor(View& view);
    void record(View& view, const Start& from);
    static void showStart(View& view, const Animation& animation);
    void finish(std::shared_ptr<Group> group, bool finished);

    struct Transaction {
        double duration;
        std::shared_ptr<Group> group;
        bool onDevicePixels;
    };
    std::vector<Transaction> transactions_;
    std::vector<Animation> animations_;
};

}  // namespace ui
