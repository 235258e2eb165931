#pragma once

#include <cstdint>

namespace ui {
class TableViewCell;
}

// The mark of a chosen person on an avatar row: a dark translucent disc with
// a white check, over the avatar (the row's subview tagged kAvatarTag).
inline constexpr std::int64_t kAvatarTag = 20;
inline constexpr std::int64_t kCheckOverlayTag = 100001;
inline constexpr double kCheckMarkGrowSeconds = 0.3;

// Adds the disc at the avatar's centre and grows it to cover the avatar, over
// kCheckMarkGrowSeconds when animated, and gives the row a 30 x 10 accessory
// spacer.
void addCheckMarkDecoration(ui::TableViewCell& cell, bool animated);
// Removes everything inside the avatar and the accessory view, at once.
void removeCheckMarkDecoration(ui::TableViewCell& cell);
