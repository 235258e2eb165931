#pragma once

#include <memory>

#include "platform/views/View.h"

namespace ui {

// The sides a popover's arrow may point from: Up means the arrow sits on the
// popover's top edge, pointing up at an anchor above it.
using PopoverArrowDirection = unsigned;
namespace PopoverArrowDirectionFlag {
inline constexpr PopoverArrowDirection Unknown = 0;
inline constexpr PopoverArrowDirection Up = 1 << 0;
inline constexpr PopoverArrowDirection Down = 1 << 1;
inline constexpr PopoverArrowDirection Left = 1 << 2;
inline constexpr PopoverArrowDirection Right = 1 << 3;
inline constexpr PopoverArrowDirection Any = Up | Down | Left | Right;
}  // namespace PopoverArrowDirectionFlag

// The bubble of a popover: a rounded body holding the content, with an arrow
// on one side whose tip points at the anchor.
class PopoverView : public View {
public:
    static constexpr double kArrowHeight = 13;
    static constexpr double kArrowBase = 26;
    static constexpr double kCornerRadius = 13;
    static inline const Color kColor = Color::whiteColor();

    // `arrowTip` in the popover's own space, on the edge the arrow sits on.
    PopoverView(const Rect& frame, PopoverArrowDirection arrowDirection, Point arrowTip);

    PopoverArrowDirection arrowDirection() const { return arrowDirection_; }
    // The body, in the popover's own space: the bounds less the arrow's side.
    Rect bodyFrame() const;
    // Holds the presented view, clipped to the body's rounded corners.
    const std::shared_ptr<View>& contentView() const { return contentView_; }

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

private:
    PopoverArrowDirection arrowDirection_;
    Point arrowTip_;
    std::shared_ptr<View> contentView_;
};

}  // namespace ui
