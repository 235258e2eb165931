/*
 * Keeps the title, image and enabled state of a bar entry and pushes them to the button that
 * currently shows it. The item refers to that button only weakly; setters update it if it exists,
 * and otherwise the values wait for makeButton(). A tap comes back through sendAction(), which
 * goes to the target or, without a live one, along the chain from the button.
 */
#include "platform/views/BarButtonItem.h"

#include "platform/core/ClassRegistry.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"

namespace ui {

namespace {
constexpr double kItemFontSize = 17;
}  // namespace

BarButtonItem::BarButtonItem(Kind kind, std::string title, std::weak_ptr<Object> target, std::string action)
    : kind_(kind), title_(std::move(title)), target_(std::move(target)), action_(std::move(action)) {}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    return std::make_shared<BarButtonItem>(Kind::FlexibleSpace, "", std::weak_ptr<Object>(), "");
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>(Kind::Plain, "", std::weak_ptr<Object>(), "");
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::setTitle(const std::string& title) {
    title_ = title;
    updateView();
}

void BarButtonItem::setImage(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    updateView();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateView();
}

std::shared_ptr<Button> BarButtonItem::makeButton() {
    auto button = Button::create();
    button->titleLabel()->setFont(kind_ == Kind::Done ? Font::boldSystemFontOfSize(kItemFontSize)
                                                      : Font::systemFontOfSize(kItemFontSize));
    button->setOutletName(outletName_);
    // A weak reference keeps the button's callback from owning the item; a tap after the item has
    // gone does nothing.
    std::weak_ptr<BarButtonItem> weakSelf = sharedAs<BarButtonItem>();
    button->addAction(
        [weakSelf](const std::shared_ptr<Object>&) {
            if (auto item = weakSelf.lock()) item->sendAction();
        },
        ControlEvent::TouchUpInside);
    // Must precede updateView(), which finds the button through view_. The caller has to keep the
    // returned button, as view_ does not own it.
    view_ = button;
    updateView();
    return button;
}

void BarButtonItem::sendAction() {
    // Checked here as well because sendAction() is public and can be called without a tap.
    if (action_.empty() || !enabled_) return;
    auto self = sharedAs<BarButtonItem>();
    // A target that was never set and one that has since died both fail to lock, and both take the
    // chain instead; with no button either, nothing is sent.
    if (auto target = target_.lock()) {
        if (!ClassRegistry::shared().performAction(*target, action_, self))
            ClassRegistry::reportUnansweredAction(*target, action_);
    } else if (auto button = view_.lock()) {
        button->sendActionAlongChain(action_, self);
    }
}

void BarButtonItem::updateView() {
    auto button = view_.lock();
    if (!button) return;
    // An empty title is passed as no title at all. Only the normal state is set, since the
    // button's other states fall back to it.
    button->setTitle(title_.empty() ? std::nullopt : std::optional<std::string>(title_), ControlStateFlag::Normal);
    button->setImage(image_, ControlStateFlag::Normal);
    button->setEnabled(enabled_);
    // A new title or picture changes the button's width.
    if (View* bar = button->superview()) bar->setNeedsLayout();
}

}  // namespace ui
