#include "platform/views/ImageView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<const Image> image)
    : View(Rect({0, 0}, image ? image->size() : Size{})), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(std::shared_ptr<const Image> image) {
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

Rect ImageView::imageRect() const {
    Rect b = bounds();
    if (!image_) return {};
    Size s = image_->size();
    auto scaled = [&](double factor) {
        Size size{s.width * factor, s.height * factor};
        return Rect(b.midX() - size.width / 2, b.midY() - size.height / 2, size.width, size.height);
    };
    switch (contentMode()) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return b;
    case ContentMode::ScaleAspectFit: return scaled(std::min(b.width() / s.width, b.height() / s.height));
    case ContentMode::ScaleAspectFill: return scaled(std::max(b.width() / s.width, b.height() / s.height));
    case ContentMode::Center: return scaled(1);
    case ContentMode::Top: return {b.midX() - s.width / 2, b.minY(), s.width, s.height};
    case ContentMode::Bottom: return {b.midX() - s.width / 2, b.maxY() - s.height, s.width, s.height};
    case ContentMode::Left: return {b.minX(), b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::Right: return {b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::TopLeft: return {b.minX(), b.minY(), s.width, s.height};
    case ContentMode::TopRight: return {b.maxX() - s.width, b.minY(), s.width, s.height};
    case ContentMode::BottomLeft: return {b.minX(), b.maxY() - s.height, s.width, s.height};
    case ContentMode::BottomRight: return {b.maxX() - s.width, b.maxY() - s.height, s.width, s.height};
    }
    return b;
}

void ImageView::drawRect(GraphicsContext& context, const Rect&) {
    if (image_) context.drawImage(*image_, imageRect());
}

Size ImageView::sizeThatFits(Size size) const { return image_ ? image_->size() : size; }

void ImageView::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    if (image_) into["image"] = {image_->size().width, image_->size().height};
    else into["image"] = nullptr;
}

}  // namespace ui
