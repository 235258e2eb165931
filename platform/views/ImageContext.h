#pragma once

#include <memory>

#include "platform/core/Geometry.h"

namespace ui {

class GraphicsContext;
class Image;

// Drawing into a new picture (each thread has its own stack of them):
//   GraphicsBeginImageContextWithOptions(size, opaque, 0);
//   view->layer().renderInContext(*GraphicsGetCurrentContext());
//   auto image = GraphicsGetImageFromCurrentImageContext();
//   GraphicsEndImageContext();
// `size` is in points; scale 0 means the screen's scale, which only the
// interface thread may ask for. An opaque context
// starts black and yields a picture without alpha; otherwise it starts clear.
void GraphicsBeginImageContextWithOptions(Size size, bool opaque, double scale);
// The innermost image context's drawing context (user space in points), or
// null when none is open.
GraphicsContext* GraphicsGetCurrentContext();
std::shared_ptr<const Image> GraphicsGetImageFromCurrentImageContext();
void GraphicsEndImageContext();

}  // namespace ui
