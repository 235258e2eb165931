#pragma once

#include <memory>

#include "platform/graphics/PngEncoder.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Image;

// Toolkit use: a copy of a Cairo image surface's pixels as an Image of the
// given scale. An opaque picture gets full alpha everywhere.
std::shared_ptr<const Image> imageFromSurface(cairo_surface_t* surface, double scale, bool opaque);

// Toolkit use: the pixels of a Cairo image surface in place, for encoding
// without a copy; an RGB24 surface's are opaque. Valid while the surface is
// neither drawn into nor destroyed.
PngPixels pngPixelsOfSurface(cairo_surface_t* surface);

}  // namespace ui
