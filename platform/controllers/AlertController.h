#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controllers/AlertAction.h"
#include "platform/controllers/ViewController.h"

namespace ui {

class Button;

// The alert style, the only one this toolkit draws.
enum class AlertControllerStyle { Alert };

// A phone alert: a rounded box centred over the dimmed screen with the title
// (the controller's title) in bold, the message beneath, and one button per
// action in the order added: two side by side, otherwise one above another.
// Choosing an action dismisses the alert, then runs the action's handler;
// only the first choice counts. A tap outside the box does nothing; Escape
// chooses the escapeAction().
class AlertController : public ViewController {
public:
    static constexpr double kWidth = 270;
    static constexpr double kButtonHeight = 44;

    AlertController(const std::string& title, std::string message, AlertControllerStyle preferredStyle);
    static std::shared_ptr<AlertController> alertControllerWithTitle(const std::string& title, std::string message,
                                                                     AlertControllerStyle preferredStyle);

    const std::string& message() const { return message_; }
    AlertControllerStyle preferredStyle() const { return preferredStyle_; }

    // Actions are added before the alert is presented.
    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    // The buttons of the actions, in the same order, once the view is loaded.
    const std::vector<std::shared_ptr<Button>>& actionButtons() const { return buttons_; }

    // Chooses the first cancel action; false when there is none.
    bool chooseCancelAction();
    // The action Escape chooses: the first cancel action, else the first
    // action without a handler (it only closes the alert); null when there is
    // neither.
    std::shared_ptr<AlertAction> escapeAction() const;
    // Chooses escapeAction(); false when there is none.
    bool chooseEscapeAction();
    // Escape, while the alert has an escapeAction().
    std::vector<KeyCommand> keyCommands() override;

    void loadView() override;

protected:
    std::shared_ptr<PresentationController> makePresentationController() override;

private:
    void choose(const std::shared_ptr<AlertAction>& action);

    std::string message_;
    AlertControllerStyle preferredStyle_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::vector<std::shared_ptr<Button>> buttons_;
    bool chosen_ = false;
};

}  // namespace ui
