#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };

// One button of an alert: its title, its style (a cancel action's title is
// bold, a destructive one's red) and what to do when it is chosen.
class AlertAction : public Object {
public:
    using Handler = std::function<void(const AlertAction& action)>;

    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    // `handler` may be empty: choosing the action then only closes the alert.
    static std::shared_ptr<AlertAction> actionWithTitle(std::string title, AlertActionStyle style, Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    const Handler& handler() const { return handler_; }

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
};

}  // namespace ui
