/*
 * Shows the last item of a navigation stack and offers a way back to the one before it. Setting
 * the items, or a change in either of those two, leads to showTopItem, which refreshes the title,
 * side items and back button and then asks for repaint and layout. Layout places the sides first
 * and gives the title what is left. Showing, layout and drawing all ask showsBackButton, so button
 * and chevron appear together.
 */
#include "platform/views/NavigationBar.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationItem.h"

namespace ui {

namespace {
constexpr double kMargin = 8;
constexpr double kChevronWidth = 12;
constexpr double kChevronHeight = 21;
constexpr double kChevronThickness = 3;
constexpr double kChevronGap = 2;
constexpr double kItemFontSize = 17;

double widthToFit(const Button& button, double height) { return button.sizeThatFits({0, height}).width; }
}  // namespace

NavigationBar::NavigationBar(const Rect& frame)
    : Bar(frame, Edge::Bottom, appearance()), titleLabel_(Label::create()), backButton_(Button::create()) {
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
    backButton_->titleLabel()->setFont(Font::systemFontOfSize(kItemFontSize));
    backButton_->setHidden(true);
    addSubview(backButton_);
    // The bar owns the button, so the handler's raw back pointer stays valid.
    backButton_->addAction(
        [this](const std::shared_ptr<Object>&) {
            // The delegate is held weakly: once it is gone a tap does nothing, and the lock keeps
            // it alive during the call.
            if (auto delegate = delegate_.lock()) delegate->navigationBarDidTapBackButton(*this);
        },
        ControlEvent::TouchUpInside);
    // Copied once at construction, so later changes to the shared appearance leave this bar's
    // title as it is.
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
    // An attribute left unset falls back to the default, so setting empty attributes restores
    // black and bold 17.
    titleLabel_->setTextColor(titleTextAttributes_.foregroundColor.value_or(Color::blackColor()));
    titleLabel_->setFont(titleTextAttributes_.font.value_or(Font::boldSystemFontOfSize(17)));
}

const std::string& NavigationBar::title() const { return titleLabel_->text(); }

void NavigationBar::setTitle(const std::string& title) { titleLabel_->setText(title); }

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    // Needs a bar already owned by a shared_ptr, so this cannot run from the constructor.
    auto self = std::static_pointer_cast<NavigationBar>(shared_from_this());
    // Old items are detached before the new ones are attached. An item in both lists thus ends up
    // tied to this bar; the other order would leave it with none.
    for (auto& item : items_) item->setNavigationBar(nullptr);
    items_ = std::move(items);
    for (auto& item : items_) item->setNavigationBar(self);
    showTopItem();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const { return items_.empty() ? nullptr : items_.back(); }

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    // The size is unsigned, so the check also keeps size() - 2 from wrapping round. With three
    // items this is index 1.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

void NavigationBar::itemDidChange(const NavigationItem& item) {
    // The item below counts too, because it titles the back button. Deeper items show nothing, so
    // their changes are ignored.
    if (&item == topItem().get() || &item == backItem().get()) showTopItem();
}

bool NavigationBar::showsBackButton() const {
    auto top = topItem();
    return backItem() && top && top->leftBarButtonItems().empty();
}

void NavigationBar::showTopItem() {
    auto top = topItem();
    setTitle(top ? top->title() : "");
    const std::vector<std::shared_ptr<BarButtonItem>> none;
    leftItems_ = replaceItems(leftItems_, top ? top->leftBarButtonItems() : none);
    rightItems_ = replaceItems(rightItems_, top ? top->rightBarButtonItems() : none);
    // backItem() is not null whenever showsBackButton() holds, so it can be used unchecked here.
    if (showsBackButton()) backButton_->setTitle(backItem()->titleForBackButton(), ControlStateFlag::Normal);
    backButton_->setHidden(!showsBackButton());
    // The chevron is drawn by the bar.
    setNeedsDisplay();
    setNeedsLayout();
}

Rect NavigationBar::chevronRect() const {
    Rect b = bounds();
    return {b.minX() + kMargin, b.midY() - kChevronHeight / 2, kChevronWidth, kChevronHeight};
}

void NavigationBar::layoutSubviews() {
    Rect b = bounds();
    double left = b.minX() + kMargin;
    if (showsBackButton()) {
        // With bounds starting at 0 the button begins at 8 + 12 + 2 = 22, just past the chevron.
        left = chevronRect().maxX() + kChevronGap;
        // A long back title gets at most a third of the bar, about 106.7 points of 320.
        double width = std::min(widthToFit(*backButton_, b.height()), b.width() / 3);
        backButton_->setFrame({left, b.minY(), width, b.height()});
        left += width;
    }
    // Flexible spaces take no room here.
    for (const auto& shown : leftItems_) {
        double width = itemWidth(shown);
        placeItem(shown, left, width);
        left += width;
    }
    double right = b.maxX() - kMargin;
    for (const auto& shown : rightItems_) {
        double width = itemWidth(shown);
        // Right items are placed from the edge inwards, so the first one is outermost.
        right -= width;
        placeItem(shown, right, width);
    }
    // The title stays centred on the bar, clear of the items on both sides;
    // on a narrow bar where it does not fit so, it is centred in the room
    // between the items instead, so it is cut only when that room is short.
    double inset = std::max(left - b.minX(), b.maxX() - right) + kMargin;
    // The wider side sets the inset for both. On a 320-point bar with left = 80 and right = 280
    // the inset is 80 + 8 = 88, which leaves a title 144 wide, from 88 to 232.
    Rect title{b.minX() + inset, b.minY(), std::max(0.0, b.width() - 2 * inset), b.height()};
    const double needed = titleLabel_->sizeThatFits(b.size).width;
    if (needed > title.width()) {
        // On the same bar a title needing 170 does not fit in 144, but the room is 280 - 80 - 16 =
        // 184. It keeps its full 170 and starts at 88 + 7 = 95, slightly off the bar's centre.
        const double room = std::max(0.0, right - left - 2 * kMargin);
        const double width = std::min(needed, room);
        title = {left + kMargin + (room - width) / 2, b.minY(), width, b.height()};
    }
    titleLabel_->setFrame(title);
}

void NavigationBar::drawRect(GraphicsContext& context, const Rect& dirtyRect) {
    // The bar paints first, so the chevron lies on top of it.
    Bar::drawRect(context, dirtyRect);
    if (!showsBackButton()) return;
    // A filled chevron pointing left: fills keep their pixels under a clip.
    Rect c = chevronRect();
    const double t = kChevronThickness;
    context.setFillColor(tintColor());
    context.beginPath();
    // The outline starts at the top of the outer edge, steps across to the inner edge, follows
    // that through the notch to the bottom, and returns by the tip at the left. The notch sits 1.4
    // thicknesses in from the tip because the arms slant at roughly 45 degrees, which keeps them
    // about as thick there as at their ends.
    context.moveToPoint({c.maxX() - t, c.minY()});
    context.addLineToPoint({c.maxX(), c.minY() + t});
    context.addLineToPoint({c.minX() + t * 1.4, c.midY()});
    context.addLineToPoint({c.maxX(), c.maxY() - t});
    context.addLineToPoint({c.maxX() - t, c.maxY()});
    context.addLineToPoint({c.minX(), c.midY()});
    context.closePath();
    context.fillPath();
}

}  // namespace ui
