#pragma once

#include "platform/core/Color.h"
#include "platform/views/KeptLayer.h"

namespace ui {

class View;
class GraphicsContext;

// The drawing properties of a view: rounded corners, a border drawn above the
// content (inside the bounds), and masking of content and subviews to the
// rounded bounds. Every change marks the view for repaint.
class Layer {
public:
    explicit Layer(View& owner) : owner_(owner) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

    // Paints the owner's tree into `context` in the owner's own coordinate
    // space (its bounds), at full opacity of the owner.
    void renderInContext(GraphicsContext& context) const;

    // Toolkit use: the owner's tree's pixels as the screen keeps them while
    // the owner moves or what lies over it changes.
    KeptLayer& kept() const { return kept_; }

private:
    View& owner_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::blackColor();
    bool masksToBounds_ = false;
    mutable KeptLayer kept_;
};

}  // namespace ui
