/*
 * Keeps titles, colours and images per control state and shows the ones that fit the current state
 * in a label and an image view. Setters and state changes end in updateContent, which resolves the
 * values and asks for layout; layoutSubviews then places the two subviews by what they hold at
 * that moment. sizeThatFits measures the same two subviews, so it too reflects only the state
 * shown now.
 */
#include "platform/views/Button.h"

#include <nlohmann/json.hpp>

#include "platform/graphics/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace ui {

namespace {
constexpr double kImageTitleGap = 4;
}

Button::Button(const Rect& frame)
    : Control(frame), titleLabel_(Label::create()), imageView_(std::make_shared<ImageView>()) {
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setFont(Font::systemFontOfSize(18));
    imageView_->setContentMode(ContentMode::Center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    updateContent();
}

// Tries the exact state first, then its parts in a fixed order, then normal. With entries for
// Disabled and Selected only, the state Disabled plus Selected gives the Disabled entry, because
// that part is tried first. Returns nullopt when normal has no entry either.
template <class Map>
auto Button::lookup(const Map& map, ControlState state) -> std::optional<typename Map::mapped_type> {
    if (auto found = map.find(state); found != map.end()) return found->second;
    // Combined states fall back to their single parts, then to normal.
    for (ControlState part : {ControlStateFlag::Disabled, ControlStateFlag::Highlighted, ControlStateFlag::Selected})
        if (state & part)
            if (auto found = map.find(part); found != map.end()) return found->second;
    if (auto found = map.find(ControlStateFlag::Normal); found != map.end()) return found->second;
    return std::nullopt;
}

void Button::setTitle(const std::optional<std::string>& title, ControlState state) {
    // Erasing lets the state fall back again, whereas a stored empty string would be found and
    // stop the fallback.
    if (title) titles_[state] = *title;
    else titles_.erase(state);
    updateContent();
}

std::optional<std::string> Button::titleForState(ControlState state) const { return lookup(titles_, state); }

void Button::setTitleColor(const std::optional<Color>& color, ControlState state) {
    if (color) titleColors_[state] = *color;
    else titleColors_.erase(state);
    updateContent();
}

// Does not use the general fallback for the asked state, because missing disabled and highlighted
// colours are derived: a fixed grey, or the normal colour at 0.3 of its own alpha, so 0.5 becomes
// 0.15. Disabled is tested first and wins over highlighted.
Color Button::titleColorForState(ControlState state) const {
    if (auto found = titleColors_.find(state); found != titleColors_.end()) return found->second;
    if (state & ControlStateFlag::Disabled) return Color(0.6, 0.6, 0.62, 1);
    Color normal = lookup(titleColors_, ControlStateFlag::Normal).value_or(tintColor());
    if (state & ControlStateFlag::Highlighted) return normal.colorWithAlphaComponent(normal.alpha() * 0.3);
    return normal;
}

void Button::setImage(std::shared_ptr<const Image> image, ControlState state) {
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
    updateContent();
}

std::shared_ptr<const Image> Button::imageForState(ControlState state) const {
    return lookup(images_, state).value_or(nullptr);
}

void Button::setEnabled(bool enabled) {
    // The base class must store the flag first, since updateContent reads it back through state().
    Control::setEnabled(enabled);
    updateContent();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    updateContent();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    updateContent();
}

void Button::updateContent() {
    ControlState now = state();
    titleLabel_->setText(titleForState(now).value_or(""));
    titleLabel_->setTextColor(titleColorForState(now));
    imageView_->setImage(imageForState(now));
    // Highlighted wins over disabled here: a button that is both shows its image at 0.3, not 0.5.
    imageView_->setAlpha(isHighlighted() ? 0.3 : (isEnabled() ? 1 : 0.5));
    setNeedsLayout();
}

void Button::layoutSubviews() {
    Rect b = bounds();
    auto image = imageView_->image();
    bool hasTitle = !titleLabel_->text().empty();
    if (!image) {
        // The unused subview gets an empty frame, so it takes no room from the one that fills the
        // bounds.
        imageView_->setFrame({});
        titleLabel_->setFrame(b);
        return;
    }
    Size imageSize = image->size();
    if (!hasTitle) {
        imageView_->setFrame(b);
        titleLabel_->setFrame({});
        return;
    }
    // Image left of the title, the pair centred.
    Size titleSize = titleLabel_->sizeThatFits(b.size);
    // In bounds 100 wide from 0, an image 20 wide and a title 40 wide total 64, so the image
    // starts at 18 and the title at 18 + 20 + 4 = 42.
    double total = imageSize.width + kImageTitleGap + titleSize.width;
    double x = b.minX() + (b.width() - total) / 2;
    imageView_->setFrame({x, b.minY(), imageSize.width, b.height()});
    titleLabel_->setFrame({x + imageSize.width + kImageTitleGap, b.minY(), titleSize.width, b.height()});
}

Size Button::sizeThatFits(Size) const {
    Size title = titleLabel_->sizeThatFits({0, 0});
    Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    // The proposed size is ignored. The 16 includes the gap between image and title: widths of 20
    // and 40 give 76, of which the pair takes 64, leaving 6 at each side. A title alone has 8 at
    // each side.
    return {title.width + image.width + 16, std::max(title.height, image.height) + 12};
}

void Button::describe(nlohmann::ordered_json& into) const {
    Control::describe(into);
    if (auto title = currentTitle()) into["title"] = *title;
    else into["title"] = nullptr;
}

}  // namespace ui
