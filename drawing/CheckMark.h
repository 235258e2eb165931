#pragma once

#include <array>

#include "platform/core/Geometry.h"

namespace ui {
class GraphicsContext;
}

// The white check shown over a selected avatar: one stroke of two lines with
// round caps and join, in a box of kCheckMarkSize points. The screens stroke
// it at the window's scale (CheckMarkView); the sample generator draws it
// into checkmark.png at scale 1.
inline constexpr ui::Size kCheckMarkSize{40, 30};
inline constexpr double kCheckMarkLineWidth = 5;
// The stroke's corners, in the box's own space.
inline constexpr std::array<ui::Point, 3> kCheckMarkPoints{{{8, 15.5}, {16, 23.5}, {32, 6.5}}};

// Strokes the check with its box's top left corner at `origin` (user space).
void drawCheckMark(ui::GraphicsContext& context, ui::Point origin = {});
