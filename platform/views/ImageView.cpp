/*
 * Draws an optional image in the rectangle its content mode gives, and turns user interaction off
 * from the start in both constructors.
 */
#include "platform/views/ImageView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

// The frame takes the image's size, or zero for a null image. The base is initialised before
// image_, so the size is read before the pointer is moved away.
ImageView::ImageView(std::shared_ptr<const Image> image)
    : View(Rect({0, 0}, image ? image->size() : Size{})), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(std::shared_ptr<const Image> image) {
    changeProperty(image_, std::move(image), PropertyEffect::Paint);
}

Rect ImageView::imageRect() const {
    return image_ ? rectPlacingContent(image_->size(), bounds(), contentMode()) : Rect{};
}

void ImageView::drawRect(GraphicsContext& context, const Rect&) {
    if (image_) context.drawImage(*image_, imageRect());
}

// Without an image the offered size comes back unchanged.
Size ImageView::sizeThatFits(Size size) const { return image_ ? image_->size() : size; }

void ImageView::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    if (image_) into["image"] = {image_->size().width, image_->size().height};
    else into["image"] = nullptr;
}

}  // namespace ui
