#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/views/BarAppearance.h"
#include "platform/views/View.h"

namespace ui {

class BarButtonItem;

// What navigation bars and toolbars share: a fill of the bar tint (a light
// grey when unset) with a hairline along the edge that faces the content,
// and the views of bar button items: an item's custom view keeps its size and
// is centred vertically; any other item is a button fitted to its title or
// image, as high as the bar.
class Bar : public View {
public:
    enum class Edge { Top, Bottom };

    Bar(const Rect& frame, Edge hairlineEdge, const BarAppearance& look);

    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const std::optional<Color>& color);

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

protected:
    // An item the bar shows, with its view in the bar (null for a flexible space).
    struct ShownItem {
        std::shared_ptr<BarButtonItem> item;
        std::shared_ptr<View> view;
    };
    // Shows `items` instead of `shown`, in order, above the bar's other views.
    // A custom view that is shown again stays in the bar throughout, so a
    // text field there keeps the keyboard; the other old views leave.
    std::vector<ShownItem> replaceItems(const std::vector<ShownItem>& shown,
                                        const std::vector<std::shared_ptr<BarButtonItem>>& items);
    // How wide the item's view is, in points.
    double itemWidth(const ShownItem& shown) const;
    // Places the item's view `width` wide from `x` (own space).
    void placeItem(const ShownItem& shown, double x, double width);

private:
    Edge hairlineEdge_;
    std::optional<Color> barTintColor_;
};

}  // namespace ui
