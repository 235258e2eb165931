#pragma once

#include <memory>

#include "platform/views/View.h"

namespace ui {

class Image;

// Shows a picture placed in its bounds by the view's content mode.
class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    explicit ImageView(std::shared_ptr<const Image> image);

    std::shared_ptr<const Image> image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);

    // Where the picture lands for the current content mode, in own space.
    Rect imageRect() const;

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    Size sizeThatFits(Size size) const override;
    void describe(nlohmann::ordered_json& into) const override;

private:
    std::shared_ptr<const Image> image_;
};

}  // namespace ui
