#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace ui {
class Font;
class Image;
}  // namespace ui

// The avatars of people who have no picture of their own: their initials in
// white on a coloured square with a light hand-drawn swash, which the avatar
// ring shows round. The sample avatars are drawn so, and so are the sketch
// server's users.

// Avatars are shown 100 by 100 points.
inline constexpr ui::Size kInitialsAvatarSize{100, 100};

// The first character of each name (a whole UTF-8 sequence), upper-cased
// when it is ASCII: "ann", "" gives "A".
std::string initialsOf(const std::string& firstName, const std::string& lastName);

// The background of the avatar numbered `index`, from a fixed set of colours
// taken in turn.
ui::Color initialsAvatarColor(std::size_t index);

// The avatar, at `scale` pixels per point, its letters in `font` (the sample
// avatars use "System-Bold" 40). Any thread may draw one.
std::shared_ptr<const ui::Image> drawInitialsAvatar(const std::string& initials, const ui::Color& background,
                                                    const ui::Font& font, double scale);
