#include "platform/views/Toolbar.h"

#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"

namespace ui {

namespace {
constexpr double kMargin = 8;
}  // namespace

Toolbar::Toolbar(const Rect& frame) : Bar(frame, Edge::Top, appearance()) {}

BarAppearance& Toolbar::appearance() {
    static BarAppearance proxy;
    return proxy;
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    for (auto& button : buttons_)
        if (button) button->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    for (const auto& item : items_) {
        if (item->kind() == BarButtonItem::Kind::FlexibleSpace) {
            buttons_.push_back(nullptr);
            continue;
        }
        auto button = item->makeButton();
        addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
}

void Toolbar::layoutSubviews() {
    Rect b = bounds();
    double used = kMargin;
    int spaces = 0;
    std::vector<double> widths;
    for (auto& button : buttons_) {
        double width = button ? button->sizeThatFits(b.size).width : 0;
        if (!button) ++spaces;
        widths.push_back(width);
        used += width + kMargin;
    }
    double spaceWidth = spaces > 0 ? std::max(0.0, (b.width() - used) / spaces) : 0;
    double x = b.minX() + kMargin;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i]) {
            x += spaceWidth;
            continue;
        }
        buttons_[i]->setFrame({x, b.minY(), widths[i], b.height()});
        x += widths[i] + kMargin;
    }
}

}  // namespace ui
