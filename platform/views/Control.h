#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/views/View.h"

namespace ui {

using ControlEvents = std::uint64_t;
namespace ControlEvent {
inline constexpr ControlEvents TouchDown = 1 << 0;
inline constexpr ControlEvents TouchDragInside = 1 << 2;
inline constexpr ControlEvents TouchDragOutside = 1 << 3;
inline constexpr ControlEvents TouchUpInside = 1 << 6;     // 64
inline constexpr ControlEvents TouchUpOutside = 1 << 7;
inline constexpr ControlEvents TouchCancel = 1 << 8;
inline constexpr ControlEvents ValueChanged = 1 << 12;     // 4096
inline constexpr ControlEvents PrimaryActionTriggered = 1 << 13;  // Return in a text field
inline constexpr ControlEvents EditingChanged = 1 << 17;
}  // namespace ControlEvent

using ControlState = unsigned;
namespace ControlStateFlag {
inline constexpr ControlState Normal = 0;
inline constexpr ControlState Highlighted = 1 << 0;
inline constexpr ControlState Disabled = 1 << 1;
inline constexpr ControlState Selected = 1 << 2;
}  // namespace ControlStateFlag

// A view that tracks touches and sends actions to targets. A target is held
// weakly; registering the same target and action again adds the new events
// to the one registration, so an event sends the action once. The toolkit's
// own pieces (bars, alerts) use handlers instead of named actions.
class Control : public View {
public:
    using ActionHandler = std::function<void(const std::shared_ptr<Object>& sender)>;

    using View::View;

    // `target` null: the action goes along the responder chain from here.
    // Refuses, with one line on standard error, a target whose class does not
    // answer `action`; false then, and nothing is added. An action a target
    // can no longer perform when sent is reported the same way.
    bool addTarget(const std::shared_ptr<Object>& target, const std::string& action, ControlEvents events);
    void removeTarget(const std::shared_ptr<Object>& target, const std::string& action, ControlEvents events);
    // Sends the actions registered for any of `events`.
    void sendActionsForControlEvents(ControlEvents events);
    // The actions registered for `target` and any of `events`.
    std::vector<std::string> actionsForTarget(const std::shared_ptr<Object>& target, ControlEvents events) const;
    // Whether any target-action pair or handler is registered for any of `events`.
    bool hasActionsForControlEvents(ControlEvents events) const;
    // Runs `handler` with this control as sender for any of `events`, after
    // the target-action pairs. A handler should hold what it uses weakly.
    void addAction(ActionHandler handler, ControlEvents events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;
    void describe(nlohmann::ordered_json& into) const override;

protected:
    // Whether the touch of `touches` lies inside the bounds.
    bool touchInside(const TouchSet& touches) const;

private:
    struct Registration {
        std::weak_ptr<Object> target;
        bool hasTarget;
        std::string action;
        ControlEvents events;
    };
    struct Handler {
        ActionHandler handler;
        ControlEvents events;
    };
    std::vector<Registration> registrations_;
    std::vector<Handler> handlers_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
