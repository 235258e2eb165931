#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
class View;
}  // namespace ui

// Looks shared by the social screens.

// A round avatar: corner radius 50, a 4-point mint ring, content clipped.
void applyAvatarRingStyle(ui::View& avatar);
// A sketch picture: a hairline frame of black at 0.1, content masked.
void applySketchFrameStyle(ui::View& picture);
// A big round button: corner radius 65, content clipped. The template
// keeps it centred (both side margins flexible).
void applyRoundButtonStyle(ui::View& button);
// A new section header: the title centred in dark grey, AmaticSC-Bold 30;
// no text without a title. The table sizes it.
std::shared_ptr<ui::Label> makeSectionHeaderLabel(const std::optional<std::string>& title);
