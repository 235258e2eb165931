#pragma once

#include "platform/views/View.h"

// The white check over a selected avatar (drawCheckMark), stroked at the
// window's scale in the middle of the bounds, its box's corner on a whole
// device pixel. It keeps its size while a resize animates, and draws in
// tiles, so a partial repaint gives the same pixels wherever its damage cuts
// the stroke.
class CheckMarkView : public ui::View {
public:
    explicit CheckMarkView(const ui::Rect& frame = {});

    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;
};
