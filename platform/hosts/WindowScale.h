#pragma once

#include "platform/core/Geometry.h"

namespace ui {

// The scale (pixels per point) a screen of `points` is shown at in a window
// whose pixels are the screen's backing store, one to one, on a display whose
// usable area is `usablePixels`: `requested` when the screen fits at it;
// otherwise the largest multiple of a quarter below it at which it fits, but
// never below 1, so a screen too large even at 1 is shown at 1 and the window
// is larger than the area. Quarter steps keep the window as large as the
// display allows; the toolkit's repaints are exact at fractional scales too.
double scaleFittingArea(Size points, double requested, Size usablePixels);

}  // namespace ui
