#pragma once

#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

namespace ui {
class Image;
}
class Line;

// A picture of a sketch's lines as a whiteboard of `canvas` points shows
// them: on white, oldest first, each stroked piece by piece and tile by tile
// as the canvas strokes its settled lines, so it has the canvas's very
// pixels. `scale` is pixels per point. Any thread may draw one.
std::shared_ptr<const ui::Image> drawLinePicture(const std::vector<std::shared_ptr<const Line>>& lines, ui::Size canvas,
                                                 double scale);
