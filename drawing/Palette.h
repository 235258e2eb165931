#pragma once

#include "platform/core/Color.h"

// The whiteboard's 24 colours, computed rather than stored: a sine wave per
// component with phase offsets of 2 and 4 radians.
inline constexpr int kPaletteSize = 24;

// The colour of palette item 0 to 23.
ui::Color paletteColor(int item);
