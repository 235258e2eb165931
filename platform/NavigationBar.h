#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Bar.h"
#include "platform/BarAppearance.h"

namespace ui {

class Label;

// The bar along the top of a navigation stack, showing the top screen's
// title. Its tint colours its items and its title takes the title text attributes. New bars take the look of
// NavigationBar::appearance().
class NavigationBar : public Bar {
public:
    static constexpr double kHeight = 44;

    explicit NavigationBar(const Rect& frame = {});
    static NavigationBarAppearance& appearance();

    const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);

    const std::string& title() const;
    void setTitle(const std::string& title);
    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }

    void layoutSubviews() override;

private:
    void applyTitleAttributes();
    TextAttributes titleTextAttributes_;
    std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
