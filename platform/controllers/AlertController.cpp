/*
 * Builds an alert's box when its view is loaded and lets a button press or Escape choose at most
 * one action. loadView() stacks the texts and then the buttons, adding up heights as it goes, and
 * publishes the total as the preferred content size, by which AlertPresentationController centres
 * the box. Actions have to be added before that, as the buttons are made there. The buttons,
 * chooseCancelAction() and chooseEscapeAction() all end in choose(), where chosen_ lets a single
 * choice through.
 */
#include "platform/controllers/AlertController.h"

#include <cmath>

#include "platform/controllers/AlertPresentationController.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

namespace ui {

namespace {
constexpr double kSidePadding = 16;
constexpr double kTopPadding = 20;
constexpr double kTextGap = 4;
constexpr double kTextBottomPadding = 20;
constexpr double kCornerRadius = 14;
constexpr double kHairline = 0.5;
constexpr double kTitleFontSize = 17;
constexpr double kMessageFontSize = 13;
const Color kBoxColor{0.97, 0.97, 0.97, 1};
const Color kSeparatorColor{0, 0, 0, 0.2};

void addSeparator(View& box, const Rect& frame) {
    auto line = View::create(frame);
    line->setBackgroundColor(kSeparatorColor);
    box.addSubview(line);
}
}  // namespace

AlertController::AlertController(const std::string& title, std::string message, AlertControllerStyle preferredStyle)
    : message_(std::move(message)), preferredStyle_(preferredStyle) {
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::Custom);
}

std::shared_ptr<AlertController> AlertController::alertControllerWithTitle(const std::string& title,
                                                                           std::string message,
                                                                           AlertControllerStyle preferredStyle) {
    return std::make_shared<AlertController>(title, std::move(message), preferredStyle);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    // Null is dropped here, so the loops over actions_ can dereference each entry unchecked.
    if (action) actions_.push_back(std::move(action));
}

std::shared_ptr<PresentationController> AlertController::makePresentationController() {
    return std::make_shared<AlertPresentationController>(sharedAs<ViewController>());
}

void AlertController::loadView() {
    auto box = View::create({0, 0, kWidth, 0});
    box->setBackgroundColor(kBoxColor);
    box->layer().setCornerRadius(kCornerRadius);
    box->setClipsToBounds(true);

    const double textWidth = kWidth - 2 * kSidePadding;
    // y is the top edge of the next piece. With a title 21 high and a message 32 high it runs 20,
    // 45, 81, and the step after the loop makes it 97; two buttons then give a box 141 high, three
    // give 229.
    double y = kTopPadding;
    for (const auto& [text, font] : {std::pair{title(), Font::boldSystemFontOfSize(kTitleFontSize)},
                                     std::pair{message_, Font::systemFontOfSize(kMessageFontSize)}}) {
        if (text.empty()) continue;
        auto label = Label::create();
        label->setText(text);
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Center);
        const double height = std::ceil(label->sizeThatFits({textWidth, 0}).height);
        label->setFrame({kSidePadding, y, textWidth, height});
        box->addSubview(label);
        y += height + kTextGap;
    }
    // The loop left a gap after the last text, which counts towards the bottom padding.
    y += kTextBottomPadding - kTextGap;

    const bool sideBySide = actions_.size() == 2;
    // The controller holds the buttons and they hold these handlers, so a strong capture would
    // form a cycle and keep the alert alive.
    std::weak_ptr<AlertController> weakSelf = sharedAs<AlertController>();
    buttons_.clear();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const auto& action = actions_[i];
        const double index = static_cast<double>(i);
        Rect frame = sideBySide ? Rect{index * kWidth / 2, y, kWidth / 2, kButtonHeight}
                                : Rect{0, y + index * kButtonHeight, kWidth, kButtonHeight};
        addSeparator(*box, {frame.minX(), frame.minY(), frame.width(), kHairline});
        // The upright line straddles the boundary between the buttons: at x = 135 it runs from
        // 134.75 to 135.25.
        if (sideBySide && i == 1) addSeparator(*box, {frame.minX() - kHairline / 2, y, kHairline, kButtonHeight});
        auto button = Button::create(frame);
        button->setTitle(action->title(), ControlStateFlag::Normal);
        button->titleLabel()->setFont(action->style() == AlertActionStyle::Cancel
                                          ? Font::boldSystemFontOfSize(kTitleFontSize)
                                          : Font::systemFontOfSize(kTitleFontSize));
        if (action->style() == AlertActionStyle::Destructive)
            button->setTitleColor(Color::redColor(), ControlStateFlag::Normal);
        button->addAction(
            [weakSelf, action](const std::shared_ptr<Object>&) {
                if (auto self = weakSelf.lock()) self->choose(action);
            },
            ControlEvent::TouchUpInside);
        box->addSubview(button);
        buttons_.push_back(button);
    }
    // Side by side, the buttons share one row; without actions the box ends below the texts.
    const double height = y + (sideBySide ? kButtonHeight : static_cast<double>(actions_.size()) * kButtonHeight);
    box->setFrame({0, 0, kWidth, height});
    setPreferredContentSize({kWidth, height});
    setView(box);
}

bool AlertController::chooseCancelAction() {
    for (const auto& action : actions_) {
        if (action->style() != AlertActionStyle::Cancel) continue;
        choose(action);
        // True tells that a cancel action exists, even when an earlier choice makes choose()
        // ignore this one.
        return true;
    }
    return false;
}

std::shared_ptr<AlertAction> AlertController::escapeAction() const {
    for (const auto& action : actions_)
        if (action->style() == AlertActionStyle::Cancel) return action;
    for (const auto& action : actions_)
        if (!action->handler()) return action;
    return nullptr;
}

bool AlertController::chooseEscapeAction() {
    auto action = escapeAction();
    if (action) choose(action);
    return static_cast<bool>(action);
}

std::vector<KeyCommand> AlertController::keyCommands() {
    if (!escapeAction()) return {};
    return ViewController::keyCommands();
}

void AlertController::choose(const std::shared_ptr<AlertAction>& action) {
    if (chosen_) return;
    // Set before the dismissal starts, so a second press while the box fades out is ignored.
    chosen_ = true;
    // The lambda owns a copy of the action pointer and does not refer to the controller, so the
    // handler does not depend on the alert still existing. The handler is tested first because
    // calling an empty std::function throws.
    dismissViewControllerAnimated(true, [action] {
        if (action->handler()) action->handler()(*action);
    });
}

}  // namespace ui
