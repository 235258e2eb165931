#include "platform/views/Layer.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/views/View.h"

namespace ui {

void Layer::setCornerRadius(double radius) { owner_.changeProperty(cornerRadius_, radius, PropertyEffect::Paint); }

void Layer::setBorderWidth(double width) { owner_.changeProperty(borderWidth_, width, PropertyEffect::Paint); }

void Layer::setBorderColor(const Color& color) { owner_.changeProperty(borderColor_, color, PropertyEffect::Paint); }

void Layer::setMasksToBounds(bool masks) {
    if (masks == masksToBounds_) return;
    // Subviews outside the bounds appear or disappear: damage what the tree
    // painted before and what it paints after.
    owner_.damageVisualExtent();
    masksToBounds_ = masks;
    // What the owner's tree paints changes with it.
    kept_.contentChanged();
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
