/*
 * Shows a title in a centred label. The label holds the text, while the attributes are kept here
 * and passed on by applyTitleAttributes, which the constructor and the setter both call.
 */
#include "platform/NavigationBar.h"

#include "platform/Label.h"

namespace ui {

namespace {
constexpr double kTitleInset = 80;
}  // namespace

NavigationBar::NavigationBar(const Rect& frame)
    : Bar(frame, Edge::Bottom, appearance()), titleLabel_(Label::create()) {
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
    // A copy, so later changes to the shared appearance leave this bar's title alone.
    if (auto attributes = appearance().titleTextAttributes()) titleTextAttributes_ = *attributes;
    applyTitleAttributes();
}

NavigationBarAppearance& NavigationBar::appearance() {
    static NavigationBarAppearance proxy;
    return proxy;
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
    titleTextAttributes_ = attributes;
    applyTitleAttributes();
}

void NavigationBar::applyTitleAttributes() {
    // Each attribute falls back separately: setting a colour alone keeps the default font.
    titleLabel_->setTextColor(titleTextAttributes_.foregroundColor.value_or(Color::blackColor()));
    titleLabel_->setFont(titleTextAttributes_.font.value_or(Font::boldSystemFontOfSize(17)));
}

const std::string& NavigationBar::title() const { return titleLabel_->text(); }

void NavigationBar::setTitle(const std::string& title) { titleLabel_->setText(title); }

void NavigationBar::layoutSubviews() {
    Rect b = bounds();
    // Equal insets keep the title centred: a 320-wide bar leaves 160. Below 160 the width is held
    // at 0 instead of going negative.
    titleLabel_->setFrame({b.minX() + kTitleInset, b.minY(), std::max(0.0, b.width() - 2 * kTitleInset), b.height()});
}

}  // namespace ui
