#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace ui {

// An immutable picture: premultiplied 32-bit ARGB pixels (native byte order,
// as Cairo's ARGB32) and a scale, the number of pixels per point.
class Image : public std::enable_shared_from_this<Image> {
public:
    // Pictures larger than this on a side, or in total, are refused, so a
    // hostile file cannot make the decoder allocate without bound.
    static constexpr int kMaxSide = 8192;
    static constexpr std::int64_t kMaxPixels = 40'000'000;

    Image(int pixelWidth, int pixelHeight, double scale, bool opaque, std::vector<std::uint32_t> pixels);

    // Decodes PNG or JPEG bytes (PictureDecoder.h); any other format is
    // refused by its signature. Absent for bytes that do not decode whole or
    // a picture over the size limits (checked from the header, before any
    // pixel memory is allocated). Safe on hostile bytes, and self-contained:
    // a fuzzer can call it with no toolkit set up.
    static std::shared_ptr<const Image> imageWithData(std::string_view bytes, double scale = 1);
    // A picture of the application bundle by file name ("logo.png"), decoded
    // once and then shared; a name ending in "@2x.png" or "@3x.png" gets that
    // scale.
    static std::shared_ptr<const Image> imageNamed(const std::string& name);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    bool isOpaque() const { return opaque_; }
    // Size in points.
    Size size() const { return {width_ / scale_, height_ / scale_}; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // The colour of one pixel, not premultiplied. (x, y) in pixels.
    Color colorAtPixel(int x, int y) const;

    std::string pngData() const;
    bool writePNG(const std::filesystem::path& path) const;

private:
    int width_;
    int height_;
    double scale_;
    bool opaque_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace ui
