#pragma once

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Image;

// Toolkit use: a copy of a Cairo image surface's pixels as an Image of the
// given scale. An opaque picture gets full alpha everywhere.
std::shared_ptr<const Image> imageFromSurface(cairo_surface_t* surface, double scale, bool opaque);

}  // namespace ui
