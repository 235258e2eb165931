#pragma once

#include <optional>

#include "platform/views/BarAppearance.h"
#include "platform/views/View.h"

namespace ui {

// What navigation bars and toolbars share: a fill of the bar tint (a light
// grey when unset) with a hairline along the edge that faces the content.
class Bar : public View {
public:
    enum class Edge { Top, Bottom };

    Bar(const Rect& frame, Edge hairlineEdge, const BarAppearance& look);

    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const std::optional<Color>& color);

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

private:
    Edge hairlineEdge_;
    std::optional<Color> barTintColor_;
};

}  // namespace ui
