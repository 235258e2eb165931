#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/views/Bar.h"
#include "platform/views/BarAppearance.h"

namespace ui {

class Button;
class Label;
class NavigationBar;
class NavigationItem;

// Told when the user taps a navigation bar's back button.
class NavigationBarDelegate {
public:
    virtual ~NavigationBarDelegate() = default;
    virtual void navigationBarDidTapBackButton(NavigationBar& bar) = 0;
};

// The bar along the top of a navigation stack. It holds the navigation items
// of the stack, bottom to top, and shows the top one: its title in the middle,
// its bar button items at the sides, and, while there is an item below it and
// the top item has no left items, a back button with a chevron titled for
// the item below. Its tint colours the items and the chevron; its title takes
// the title text attributes. New bars take the look of NavigationBar::appearance().
class NavigationBar : public Bar {
public:
    static constexpr double kHeight = 44;

    explicit NavigationBar(const Rect& frame = {});
    static NavigationBarAppearance& appearance();

    const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);

    // The title shown; setItems shows the top item's.
    const std::string& title() const;
    void setTitle(const std::string& title);
    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    std::shared_ptr<NavigationItem> topItem() const;
    std::shared_ptr<NavigationItem> backItem() const;
    // The back button; hidden while the bar shows none.
    std::shared_ptr<Button> backButton() const { return backButton_; }

    void setDelegate(std::weak_ptr<NavigationBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // Toolkit use: an item of this bar changed what it shows.
    void itemDidChange(const NavigationItem& item);

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

private:
    void applyTitleAttributes();
    void showTopItem();
    bool showsBackButton() const;
    // Where the chevron of the back button lies, in the bar's own space.
    Rect chevronRect() const;

    TextAttributes titleTextAttributes_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::vector<ShownItem> leftItems_;
    std::vector<ShownItem> rightItems_;
    std::weak_ptr<NavigationBarDelegate> delegate_;
};

}  // namespace ui
