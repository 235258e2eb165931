#pragma once

#include "platform/views/View.h"

namespace ui {

// The mark a table row shows at its right edge for its accessory type: a
// grey chevron (disclosure indicator) or a check mark in the tint colour.
// Both are filled outlines, drawn in tiles, so a partial repaint gives the
// same pixels wherever its damage cuts them.
class AccessoryIndicatorView : public View {
public:
    enum class Mark { Disclosure, Checkmark };

    explicit AccessoryIndicatorView(Mark mark);

    Mark mark() const { return mark_; }
    void setMark(Mark mark);

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

private:
    static Size sizeOf(Mark mark);
    Mark mark_;
};

}  // namespace ui
