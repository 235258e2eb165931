#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace ui {

class BarButtonItem;
class NavigationBar;

// What a navigation bar shows while a screen is on top of its stack: the
// title, the bar button items at the left and the right, and, for the screen
// above it, the title of the back button. Every screen has one.
class NavigationItem : public Object {
public:
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);

    // The back button's title on the screen pushed above this one; when
    // absent the back button shows this item's title, or "Back" when that is
    // empty.
    const std::optional<std::string>& backButtonTitle() const { return backButtonTitle_; }
    void setBackButtonTitle(std::optional<std::string> title);
    // The title the back button shows for this item.
    std::string titleForBackButton() const;

    // Left items replace the back button. Right items run from the right edge
    // inwards: the first is rightmost.
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return leftItems_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return rightItems_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    // A screen whose item hides the navigation bar fills the whole height of
    // the stack; the bar fades out while it comes on top. Read when the
    // screen comes on top.
    bool hidesNavigationBar() const { return hidesNavigationBar_; }
    void setHidesNavigationBar(bool hides) { hidesNavigationBar_ = hides; }

    // Toolkit use: the bar showing this item, told of its changes.
    void setNavigationBar(const std::shared_ptr<NavigationBar>& bar) { bar_ = bar; }

private:
    void changed();

    std::string title_;
    std::optional<std::string> backButtonTitle_;
    std::vector<std::shared_ptr<BarButtonItem>> leftItems_;
    std::vector<std::shared_ptr<BarButtonItem>> rightItems_;
    bool hidesNavigationBar_ = false;
    std::weak_ptr<NavigationBar> bar_;
};

}  // namespace ui
