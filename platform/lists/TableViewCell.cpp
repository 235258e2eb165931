/*
 * Arranges a table row: one text label or a title with a detail line, an optional accessory at the
 * right, and a separator drawn along the bottom. Setters change the stored state and views, then
 * ask for layout; layoutSubviews does the placing. The accessory and the content view share the
 * width, so contentViewFrame and layoutSubviews must use the same margins.
 */
#include "platform/lists/TableViewCell.h"

#include <nlohmann/json.hpp>

#include "platform/graphics/GraphicsContext.h"
#include "platform/lists/AccessoryIndicatorView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

namespace ui {

namespace {
const Color kSeparatorColor{0.78, 0.78, 0.8, 1};
const Color kSelectedColor{0.85, 0.85, 0.85, 1};
const Color kDetailTextColor{0.5, 0.5, 0.5, 1};

// The height the label needs at `width` (one line's, for a one-line label), in points.
double heightToFit(const Label& label, double width) { return label.sizeThatFits({width, 0}).height; }
}  // namespace

TableViewCell::TableViewCell(const Rect& frame, CellStyle style)
    : ReusableCell(frame), defaultSelectedBackground_(View::create()) {
    setBackgroundColor(Color::whiteColor());
    defaultSelectedBackground_->setBackgroundColor(kSelectedColor);
    setStyle(style);
}

// layoutSubviews uses both labels unchecked in any style but Default, so they are created here
// together with the switch to Subtitle.
void TableViewCell::setStyle(CellStyle style) {
    if (style == style_) return;
    style_ = style;
    if (style_ == CellStyle::Subtitle) {
        // Both labels of the pair, so its layout never waits for one.
        textLabel();
        detailTextLabel_ = Label::create();
        detailTextLabel_->setFont(Font::systemFontOfSize(kDetailFontSize));
        detailTextLabel_->setTextColor(kDetailTextColor);
        contentView()->addSubview(detailTextLabel_);
    } else {
        detailTextLabel_->removeFromSuperview();
        detailTextLabel_.reset();
    }
    setNeedsLayout();
}

// Creates the label on first use, so a default cell that never asks for text carries no label.
std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

void TableViewCell::setAccessoryType(AccessoryType type) {
    if (type == accessoryType_) return;
    accessoryType_ = type;
    updateAccessory();
}

void TableViewCell::setAccessoryView(const std::shared_ptr<View>& view) {
    if (view == accessoryView_) return;
    // The old view must go before the pointer is replaced, as updateAccessory knows only the new
    // one.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = view;
    updateAccessory();
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    if (style == selectionStyle_) return;
    selectionStyle_ = style;
    updateSelectionBackground(false);
}

void TableViewCell::setShowsSeparator(bool shows) { changeProperty(showsSeparator_, shows, PropertyEffect::Paint); }

// A custom view outranks the accessory type. The type stays stored, so its indicator returns when
// the custom view is set to null.
std::shared_ptr<View> TableViewCell::shownAccessory() const {
    if (accessoryView_) return accessoryView_;
    if (accessoryType_ != AccessoryType::None) return indicator_;
    return nullptr;
}

void TableViewCell::updateAccessory() {
    if (!accessoryView_ && accessoryType_ != AccessoryType::None) {
        auto mark = accessoryType_ == AccessoryType::Checkmark ? AccessoryIndicatorView::Mark::Checkmark
                                                               : AccessoryIndicatorView::Mark::Disclosure;
        if (!indicator_) indicator_ = std::make_shared<AccessoryIndicatorView>(mark);
        // An indicator kept from an earlier type may still carry the other mark.
        indicator_->setMark(mark);
    }
    auto shown = shownAccessory();
    // The indicator leaves when a custom view replaces it or the type becomes None; it is kept for
    // later use.
    if (indicator_ && indicator_ != shown) indicator_->removeFromSuperview();
    if (shown && shown->superview() != this) addSubview(shown);
    setNeedsLayout();
}

Rect TableViewCell::contentViewFrame() const {
    auto accessory = shownAccessory();
    const Rect b = bounds();
    if (!accessory) return b;
    // One margin on each side of the accessory. A 320-point cell with a 10-point accessory leaves
    // 310 - 2 * kMargin, and a cell too narrow leaves 0.
    double end = b.width() - 2 * kMargin - accessory->bounds().width();
    return {b.minX(), b.minY(), std::max(0.0, end), b.height()};
}

void TableViewCell::layoutSubviews() {
    // Runs first because the content view's bounds are read below.
    ReusableCell::layoutSubviews();
    const Rect b = bounds();
    if (auto accessory = shownAccessory()) {
        Size size = accessory->bounds().size;
        // The accessory is placed in the cell's own space, while the labels below are placed in
        // the content view's.
        accessory->setFrame({b.maxX() - kMargin - size.width, b.midY() - size.height / 2, size.width, size.height});
    }
    const Rect content = contentView()->bounds();
    const double width = std::max(0.0, content.width() - 2 * kMargin);
    if (style_ == CellStyle::Default) {
        if (textLabel_) textLabel_->setFrame({kMargin, 0, width, content.height()});
        return;
    }
    const double textHeight = heightToFit(*textLabel_, width), detailHeight = heightToFit(*detailTextLabel_, width);
    // Centres the two labels as one block. In 44 points, heights of 20 and 16 give a top of 4, so
    // the detail runs from 24 to 40. If they need more than the height, top is negative and they
    // overflow equally at both ends.
    const double top = (content.height() - textHeight - detailHeight) / 2;
    textLabel_->setFrame({kMargin, top, width, textHeight});
    detailTextLabel_->setFrame({kMargin, top + textHeight, width, detailHeight});
}

void TableViewCell::drawRect(GraphicsContext& context, const Rect&) {
    if (!showsSeparator_) return;
    // One device pixel high, along the bottom, starting kMargin in.
    const double hairline = 1 / Screen::mainScreen().scale();
    const Rect b = bounds();
    context.setFillColor(kSeparatorColor);
    context.fillRect({b.minX() + kMargin, b.maxY() - hairline, b.width() - kMargin, hairline});
}

void TableViewCell::describe(nlohmann::ordered_json& into) const {
    ReusableCell::describe(into);
    into["accessoryType"] = static_cast<int>(accessoryType_);
}

}  // namespace ui
