/*
 * Gives list screens the height and label of a header that carries a message; both functions take
 * the same optional, so a screen must pass the same message to each for the two to match.
 */
#include "screens/ListMessage.h"

#include "platform/graphics/Font.h"
#include "platform/views/Label.h"

std::optional<double> listMessageHeight(const std::optional<std::string>& message) {
    if (!message) return std::nullopt;
    return 96.0;
}

std::shared_ptr<ui::Label> makeListMessageLabel(const std::optional<std::string>& message) {
    if (!message) return nullptr;
    auto label = ui::Label::create();
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::darkGrayColor());
    label->setNumberOfLines(3);
    // A missing font leaves the label's default one in place.
    if (auto font = ui::Font::fontWithName("Avenir Book", 17)) label->setFont(*font);
    label->setText(*message);
    return label;
}
