/*
 * Moves view properties over time between the value last on screen and the view's model value.
 * View setters called inside a block land in record(), which keeps one entry per view holding the
 * start values and the block's group. tick() then blends from those starts towards the model and
 * hands the view a presentation. A group counts the views still moving for its block, and its
 * completion runs when that count falls to zero. Completions may start new animations, so they are
 * called only after work on the entry list is done.
 */
#include "platform/views/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/MainQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"

namespace ui {

namespace {
// Smooth cubic with zero slope at both ends: 0.25 gives 0.15625, 0.5 gives 0.5.
double easeInOut(double t) { return t * t * (3 - 2 * t); }
double mix(double a, double b, double t) { return a + (b - a) * t; }
// `p` (screen points) rounded to the device pixel grid of the screen.
Point onDevicePixel(Point p) {
    const double scale = Screen::mainScreen().scale();
    // At scale 2 an x of 10.3 becomes 20.6 pixels, rounds to 21 and comes back as 10.5 points.
    return {std::round(p.x * scale) / scale, std::round(p.y * scale) / scale};
}
}  // namespace

// The screen moves the animations on each turn of the run loop, so it is
// made (and installs itself in the loop) before the first animation.
Animator::Animator() { Screen::mainScreen(); }

Animator& Animator::shared() {
    static Animator animator;
    return animator;
}

void Animator::animate(double duration, const std::function<void()>& animations,
                       std::function<void(bool)> completion, bool framesOnDevicePixels) {
    // Shared between the transaction and the entries it creates, so it outlives this call while
    // views are still moving.
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    // Blocks nest; a block of no duration changes its views at once.
    transactions_.push_back({duration, group, framesOnDevicePixels});
    // Setters called in here reach record(), which reads the innermost transaction; it must be
    // pushed before this call and popped after it.
    if (animations) animations();
    transactions_.pop_back();
    if (group->running == 0 && group->completion) {
        // Nothing moves: the completion still runs later, never inside the call.
        MainQueue::shared().post([completion = std::move(group->completion)] { completion(true); });
    }
}

Animator::Animation* Animator::animationFor(View& view) {
    auto self = view.weak_from_this();
    // Compares ownership rather than locking, so an entry whose view has died is never mistaken
    // for another view. The returned pointer goes stale once animations_ grows or shrinks.
    for (auto& animation : animations_)
        if (!animation.view.owner_before(self) && !self.owner_before(animation.view)) return &animation;
    return nullptr;
}

void Animator::viewFrameChanged(View& view, const Rect& oldPresentation) { record(view, {oldPresentation, {}, {}}); }

void Animator::viewAlphaChanged(View& view, double oldPresentation) { record(view, {{}, oldPresentation, {}}); }

void Animator::viewBoundsOriginChanged(View& view, Point oldPresentation) { record(view, {{}, {}, oldPresentation}); }

void Animator::stopBoundsOriginAnimation(View& view) {
    Animation* animation = animationFor(view);
    if (!animation || !animation->from.boundsOrigin) return;
    animation->from.boundsOrigin.reset();
    if (animation->from.frame || animation->from.alpha) {
        // The remaining properties are passed again at their currently shown values, because one
        // call sets all three; the empty origin falls back to the model.
        view.setPresentation(animation->from.frame ? std::optional(view.presentationFrame()) : std::nullopt,
                             animation->from.alpha ? std::optional(view.presentationAlpha()) : std::nullopt,
                             std::nullopt);
        return;
    }
    // Copied because erasing the entry drops its own reference to the group, which is still needed
    // for the count below.
    auto group = animation->group;
    std::erase_if(animations_, [&](const Animation& a) { return &a == animation; });
    view.setPresentation(std::nullopt, std::nullopt, std::nullopt);
    if (--group->running == 0) finish(group, false);
}

void Animator::record(View& view, const Start& from) {
    // Outside a block, in a block without duration, or for a view no shared_ptr owns, nothing is
    // recorded.
    if (transactions_.empty() || transactions_.back().duration <= 0 || view.weak_from_this().expired()) return;
    const Transaction& transaction = transactions_.back();
    Animation* animation = animationFor(view);
    if (!animation) {
        animations_.push_back({std::static_pointer_cast<View>(view.shared_from_this()), Start{},
                               RunLoop::shared().now(), transaction.duration, transaction.group,
                               transaction.onDevicePixels});
        // Counts views, not properties: a block that changes both frame and alpha of one view adds
        // one.
        ++transaction.group->running;
        animation = &animations_.back();
    } else if (animation->group != transaction.group) {
        // A new animation of the same view takes over from where the old one is.
        auto oldGroup = animation->group;
        animation->start = RunLoop::shared().now();
        animation->duration = transaction.duration;
        animation->group = transaction.group;
        animation->onDevicePixels = transaction.onDevicePixels;
        ++transaction.group->running;
        // The reported value is what was on screen, so it replaces the older start and this
        // property continues without a jump.
        if (from.frame) animation->from.frame = from.frame;
        if (from.alpha) animation->from.alpha = from.alpha;
        if (from.boundsOrigin) animation->from.boundsOrigin = from.boundsOrigin;
        showStart(view, *animation);
        // Comes last, since the completion may start animations and leave `animation` dangling.
        if (--oldGroup->running == 0) finish(oldGroup, false);
        return;
    }
    // Within one block the first change of a property sets where it starts.
    if (from.frame && !animation->from.frame) animation->from.frame = from.frame;
    if (from.alpha && !animation->from.alpha) animation->from.alpha = from.alpha;
    if (from.boundsOrigin && !animation->from.boundsOrigin) animation->from.boundsOrigin = from.boundsOrigin;
    showStart(view, *animation);
}

void Animator::showStart(View& view, const Animation& animation) {
    // Until the clock moves the screen keeps showing where the view was.
    view.setPresentation(animation.from.frame, animation.from.alpha, animation.from.boundsOrigin);
}

void Animator::tick(double now) {
    std::vector<std::shared_ptr<Group>> ended;
    // Setting presentations does not start animations, so iterating is safe;
    // finished entries are removed afterwards.
    for (auto& animation : animations_) {
        auto view = animation.view.lock();
        // With start 10, duration 0.4 and now 10.1, t is 0.25; a time before the start clamps to
        // 0.
        double t = animation.duration > 0 ? std::clamp((now - animation.start) / animation.duration, 0.0, 1.0) : 1;
        // A view that has died ends its entry too, so its group's count can still reach zero.
        if (!view || t >= 1) {
            if (view) view->setPresentation(std::nullopt, std::nullopt, std::nullopt);
            // Marks the entry for removal below; record() admits only positive durations, so a
            // negative one cannot be mistaken for a running entry.
            animation.duration = -1;
            if (--animation.group->running == 0) ended.push_back(animation.group);
            continue;
        }
        double e = easeInOut(t);
        std::optional<Rect> frame;
        std::optional<double> alpha;
        std::optional<Point> boundsOrigin;
        if (animation.from.frame) {
            // The end is read from the model on each tick, so a frame changed midway redirects the
            // movement. From x 0 to 100, t 0.25 shows 15.625.
            Rect a = *animation.from.frame, b = view->frame();
            frame = Rect(mix(a.minX(), b.minX(), e), mix(a.minY(), b.minY(), e), mix(a.width(), b.width(), e),
                         mix(a.height(), b.height(), e));
            // Only the origin is rounded; the size keeps its fractions.
            if (animation.onDevicePixels) frame = Rect(onDevicePixel(frame->origin), frame->size);
        }
        if (animation.from.alpha) alpha = mix(*animation.from.alpha, view->alpha(), e);
        if (animation.from.boundsOrigin) {
            Point a = *animation.from.boundsOrigin, b = view->bounds().origin;
            boundsOrigin = Point{mix(a.x, b.x, e), mix(a.y, b.y, e)};
        }
        view->setPresentation(frame, alpha, boundsOrigin);
    }
    std::erase_if(animations_, [](const Animation& a) { return a.duration < 0; });
    // Runs after the loop and the removal, because a completion that calls animate() may add
    // entries and would invalidate the iteration.
    for (auto& group : ended) finish(group, true);
}

void Animator::finish(std::shared_ptr<Group> group, bool finished) {
    // Moved into a local first, so the callable stays alive while it runs and is not held by the
    // group afterwards.
    if (auto completion = std::move(group->completion)) completion(finished);
}

}  // namespace ui
