/*
 * Keeps what a navigation bar shows for one screen; the setters here store first and then report
 * through changed(), so a bar that reads the item back gets the new values.
 */
#include "platform/views/NavigationItem.h"

#include "platform/views/BarButtonItem.h"
#include "platform/views/NavigationBar.h"

namespace ui {

void NavigationItem::setTitle(const std::string& title) {
    title_ = title;
    changed();
}

void NavigationItem::setBackButtonTitle(std::optional<std::string> title) {
    // An empty string still counts as a set title; only nullopt falls back to title_.
    backButtonTitle_ = std::move(title);
    changed();
}

std::string NavigationItem::titleForBackButton() const {
    if (backButtonTitle_) return *backButtonTitle_;
    return title_.empty() ? "Back" : title_;
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    leftItems_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    rightItems_ = std::move(items);
    changed();
}

void NavigationItem::changed() {
    // The bar is held weakly, so an item without a living bar just keeps its values.
    if (auto bar = bar_.lock()) bar->itemDidChange(*this);
}

}  // namespace ui
