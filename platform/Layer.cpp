/*
 * Holds a view's corner, border and masking settings, asking the owning view to redraw after a
 * change. Rendering runs the other way: the owner paints itself into a context the caller
 * supplies.
 */
#include "platform/Layer.h"

#include "platform/GraphicsContext.h"
#include "platform/View.h"

namespace ui {

void Layer::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    owner_.setNeedsDisplay();
}

void Layer::setBorderWidth(double width) {
    borderWidth_ = width;
    owner_.setNeedsDisplay();
}

void Layer::setBorderColor(const Color& color) {
    borderColor_ = color;
    owner_.setNeedsDisplay();
}

void Layer::setMasksToBounds(bool masks) {
    masksToBounds_ = masks;
    // Subviews outside the bounds appear or disappear.
    if (auto* parent = owner_.superview()) parent->setNeedsDisplay();
    owner_.setNeedsDisplay();
}

void Layer::renderInContext(GraphicsContext& context) const {
    // The pair of save and restore keeps the shift below from reaching the caller's later drawing.
    context.saveGState();
    Rect bounds = owner_.bounds();
    // The bounds' origin lands on the context's origin.
    context.translateCTM(-bounds.minX(), -bounds.minY());
    owner_.paintContents(context);
    context.restoreGState();
}

}  // namespace ui
