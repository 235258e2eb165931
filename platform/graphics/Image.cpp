/*
 * Decodes pictures into shared pixel buffers, and reads those buffers back as colours or PNG data.
 * imageNamed finds a picture in the bundle, passes its bytes through imageWithData and keeps the
 * result in a cache that lasts as long as the program. Pixels stay premultiplied in memory:
 * colorAtPixel divides the alpha out, while pngData hands them to Cairo unchanged.
 */
#include "platform/graphics/Image.h"

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/core/Bundle.h"
#include "platform/graphics/PictureDecoder.h"

namespace ui {

// `pixels` must hold pixelWidth * pixelHeight values, as the readers index it by those sizes. A
// scale of zero or less becomes 1, because size() divides by it.
Image::Image(int pixelWidth, int pixelHeight, double scale, bool opaque, std::vector<std::uint32_t> pixels)
    : width_(pixelWidth), height_(pixelHeight), scale_(scale > 0 ? scale : 1), opaque_(opaque),
      pixels_(std::move(pixels)) {}

std::shared_ptr<const Image> Image::imageWithData(std::string_view bytes, double scale) {
    auto picture = decodePicture(bytes, PictureLimits{kMaxSide, kMaxPixels});
    if (!picture) return nullptr;
    // Being created by make_shared lets drawing code take its own share of the picture and cache
    // resampled copies.
    return std::make_shared<Image>(picture->width, picture->height, scale, picture->opaque,
                                   std::move(picture->pixels));
}

std::shared_ptr<const Image> Image::imageNamed(const std::string& name) {
    // Bundle pictures are decoded once and shared, as every screen that shows
    // the same picture would otherwise decode it again.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const Image>> cache;
    auto path = Bundle::mainBundle().pathForResource(name);
    if (!path) return nullptr;
    // Held through decoding, so a second thread asking for the same picture waits and then finds
    // it in the cache.
    std::lock_guard lock(mutex);
    if (auto found = cache.find(*path); found != cache.end()) return found->second;
    auto bytes = Bundle::mainBundle().contentsOfResource(name);
    if (!bytes) return nullptr;
    double scale = 1;
    if (name.find("@2x.") != std::string::npos) scale = 2;
    // The marker is looked for anywhere in the name, and 3 wins if both occur.
    if (name.find("@3x.") != std::string::npos) scale = 3;
    auto image = imageWithData(*bytes, scale);
    // Failures are not cached, so a later call tries again.
    if (image) cache[*path] = image;
    return image;
}

Color Image::colorAtPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clearColor();
    std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    double a = (p >> 24) & 0xff;
    if (a == 0) return Color::clearColor();
    // Undoes the premultiplication: red 64 under alpha 128 gives 0.5. Alpha 0 has returned
    // already, so this never divides by zero.
    auto channel = [a](std::uint32_t v) { return (v & 0xff) / a; };
    return {channel(p >> 16), channel(p >> 8), channel(p), a / 255};
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo delivers the PNG in pieces, in order.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string Image::pngData() const {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width_);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(stride) * height_);
    // Copied row by row because Cairo decides the stride, and into a separate buffer because Cairo
    // takes a writable one.
    for (int y = 0; y < height_; ++y)
        std::memcpy(buffer.data() + static_cast<std::size_t>(y) * stride,
                    pixels_.data() + static_cast<std::size_t>(y) * width_, sizeof(std::uint32_t) * width_);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        buffer.data(), opaque_ ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width_, height_, stride);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

bool Image::writePNG(const std::filesystem::path& path) const {
    std::string png = pngData();
    // Checked before opening, so that a failed encoding does not truncate an existing file.
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace ui
