/*
 * Writes fixed looks straight into the views passed in, so repeating a call on the same view just
 * sets the same values again.
 */
#include "screens/RowStyles.h"

#include "platform/graphics/Font.h"
#include "platform/views/Label.h"

void applyAvatarRingStyle(ui::View& avatar) {
    avatar.setClipsToBounds(true);
    avatar.layer().setCornerRadius(50);
    avatar.layer().setBorderWidth(4);
    avatar.layer().setBorderColor(ui::Color::colorWithRedGreenBlueAlpha(0.6, 0.93, 0.85, 1.0));
}

void applySketchFrameStyle(ui::View& picture) {
    picture.layer().setMasksToBounds(true);
    picture.layer().setBorderColor(ui::Color::colorWithWhiteAlpha(0.0, 0.1));
    picture.layer().setBorderWidth(1.0);
}

void applyRoundButtonStyle(ui::View& button) {
    button.setClipsToBounds(true);
    button.layer().setCornerRadius(65);
}

std::shared_ptr<ui::Label> makeSectionHeaderLabel(const std::optional<std::string>& title) {
    auto label = ui::Label::create();
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::darkGrayColor());
    // When the lookup yields no font the label keeps the one it was created with, so a missing
    // font changes the header's look but not its text.
    if (auto font = ui::Font::fontWithName("AmaticSC-Bold", 30)) label->setFont(*font);
    label->setText(title.value_or(""));
    return label;
}
