#include "platform/views/Layer.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/views/View.h"

namespace ui {

void Layer::setCornerRadius(double radius) {
    if (radius == cornerRadius_) return;
    cornerRadius_ = radius;
    owner_.setNeedsDisplay();
}

void Layer::setBorderWidth(double width) {
    if (width == borderWidth_) return;
    borderWidth_ = width;
    owner_.setNeedsDisplay();
}

void Layer::setBorderColor(const Color& color) {
    if (color == borderColor_) return;
    borderColor_ = color;
    owner_.setNeedsDisplay();
}

void Layer::setMasksToBounds(bool masks) {
    if (masks == masksToBounds_) return;
    // Subviews outside the bounds appear or disappear: damage what the tree
    // painted before and what it paints after.
    owner_.damageVisualExtent();
    masksToBounds_ = masks;
    owner_.damageVisualExtent();
}

void Layer::renderInContext(GraphicsContext& context) const {
    context.saveGState();
    // The bounds' origin, as shown, lands on the context's origin.
    Point origin = owner_.presentationBoundsOrigin();
    context.translateCTM(-origin.x, -origin.y);
    owner_.paintContents(context);
    context.restoreGState();
}

}  // namespace ui
