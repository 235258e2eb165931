/*
 * Reads a Cairo image surface either by copying its pixels into an Image that owns them or by
 * describing its memory in place for the encoder. A null surface gives an empty result in both
 * cases.
 */
#include "platform/graphics/CairoImage.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/Image.h"

namespace ui {

std::shared_ptr<const Image> imageFromSurface(cairo_surface_t* surface, double scale, bool opaque) {
    if (!surface) return nullptr;
    // Cairo may still hold pending drawing, which must reach memory before the pixels are read.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // OR-ed into each pixel: fills the top byte when opaque, changes nothing otherwise.
    const std::uint32_t alpha = opaque ? 0xff000000u : 0;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows start stride bytes apart, possibly more than width * 4, while the copy is packed.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = row[x] | alpha;
    }
    return std::make_shared<Image>(width, height, scale, opaque, std::move(pixels));
}

PngPixels pngPixelsOfSurface(cairo_surface_t* surface) {
    if (!surface) return {};
    cairo_surface_flush(surface);
    return {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface),
            static_cast<std::size_t>(cairo_image_surface_get_stride(surface)),
            cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24};
}

}  // namespace ui
