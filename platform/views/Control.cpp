/*
 * Turns touches into control events and delivers them to the registered targets and handlers. The
 * touch overrides set the highlight, then pass one event bit to sendActionsForControlEvents, which
 * goes through the target-action registrations first and the handlers second. Event sets are bit
 * masks, so adding, removing and matching registrations are bit operations on them. A disabled
 * control ignores touches, while events sent directly by code still go out.
 */
#include "platform/views/Control.h"

#include <nlohmann/json.hpp>

#include "platform/core/ClassRegistry.h"

namespace ui {

namespace {
// A target that has been destroyed locks to null and so equals a null argument here; addTarget
// compares hasTarget too, to keep the two cases apart.
bool sameTarget(const std::weak_ptr<Object>& a, const std::shared_ptr<Object>& b) { return a.lock() == b; }
}  // namespace

bool Control::addTarget(const std::shared_ptr<Object>& target, const std::string& action, ControlEvents events) {
    // A target that cannot answer would make every event a silent no-op.
    if (target && !ClassRegistry::shared().respondsToSelector(*target, action)) {
        ClassRegistry::reportUnansweredAction(*target, action);
        return false;
    }
    // The same target and action merge into one entry: TouchDown (1) added first and TouchUpInside
    // (64) later leave a single registration with events 65.
    for (auto& registration : registrations_) {
        if (registration.hasTarget == static_cast<bool>(target) && sameTarget(registration.target, target) &&
            registration.action == action) {
            registration.events |= events;
            return true;
        }
    }
    registrations_.push_back({target, static_cast<bool>(target), action, events});
    return true;
}

// An empty action matches all actions of the target. Only the given event bits are cleared: events
// 65 less TouchUpInside (64) leaves 1, so the registration stays for TouchDown and is erased only
// once no bit remains.
void Control::removeTarget(const std::shared_ptr<Object>& target, const std::string& action, ControlEvents events) {
    for (auto& registration : registrations_)
        if (sameTarget(registration.target, target) && (action.empty() || registration.action == action))
            registration.events &= ~events;
    std::erase_if(registrations_, [](const Registration& r) { return r.events == 0; });
}

std::vector<std::string> Control::actionsForTarget(const std::shared_ptr<Object>& target, ControlEvents events) const {
    std::vector<std::string> actions;
    for (const auto& registration : registrations_)
        if (sameTarget(registration.target, target) && (registration.events & events)) actions.push_back(registration.action);
    return actions;
}

bool Control::hasActionsForControlEvents(ControlEvents events) const {
    for (const auto& registration : registrations_)
        if (registration.events & events) return true;
    for (const auto& handler : handlers_)
        if (handler.events & events) return true;
    return false;
}

void Control::addAction(ActionHandler handler, ControlEvents events) {
    handlers_.push_back({std::move(handler), events});
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    // Held until the end of the call, so the control survives an action that lets go of the last
    // other reference to it.
    auto self = sharedAs<Control>();
    // Copies: an action may change the registrations.
    auto registrations = registrations_;
    for (const auto& registration : registrations) {
        if (!(registration.events & events)) continue;
        // Only a registration made with a null target goes along the responder chain. One whose
        // target has since been destroyed fails the lock below and is skipped, so its action never
        // reaches some other responder.
        if (!registration.hasTarget) {
            sendActionAlongChain(registration.action, self);
        } else if (auto target = registration.target.lock()) {
            if (!ClassRegistry::shared().performAction(*target, registration.action, self))
                ClassRegistry::reportUnansweredAction(*target, registration.action);
        }
    }
    // Copied after the targets have run, so a handler that an action adds for this event still
    // runs in this send; one added by a handler waits for the next.
    auto handlers = handlers_;
    for (const auto& handler : handlers)
        if (handler.events & events) handler.handler(self);
}

void Control::setEnabled(bool enabled) { changeProperty(enabled_, enabled, PropertyEffect::Paint); }

void Control::setSelected(bool selected) { changeProperty(selected_, selected, PropertyEffect::Paint); }

void Control::setHighlighted(bool highlighted) { changeProperty(highlighted_, highlighted, PropertyEffect::Paint); }

// The flags combine: highlighted and selected together give 1 | 4 = 5, and Normal (0) is left only
// when no flag applies.
ControlState Control::state() const {
    ControlState state = ControlStateFlag::Normal;
    if (highlighted_) state |= ControlStateFlag::Highlighted;
    if (!enabled_) state |= ControlStateFlag::Disabled;
    if (selected_) state |= ControlStateFlag::Selected;
    return state;
}

// An empty touch set counts as outside, so touchesEnded then sends TouchUpOutside.
bool Control::touchInside(const TouchSet& touches) const {
    auto touch = touches.anyObject();
    return touch && bounds().contains(touch->locationInView(this));
}

void Control::touchesBegan(const TouchSet&, const Event*) {
    if (!enabled_) return;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event*) {
    if (!enabled_) return;
    bool inside = touchInside(touches);
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const Event*) {
    if (!enabled_) return;
    // Cleared before sending, so actions see the control as it is after the touch.
    setHighlighted(false);
    sendActionsForControlEvents(touchInside(touches) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, const Event*) {
    if (!enabled_) return;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void Control::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    into["enabled"] = enabled_;
    into["selected"] = selected_;
}

}  // namespace ui
