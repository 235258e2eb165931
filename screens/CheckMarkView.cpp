#include "screens/CheckMarkView.h"

#include "drawing/CheckMark.h"
#include "platform/graphics/GraphicsContext.h"

CheckMarkView::CheckMarkView(const ui::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setContentMode(ui::ContentMode::Center);
    // Antialiased strokes come out a step different where a clip cuts them.
    setDrawsInTiles(true);
}

void CheckMarkView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    const ui::Rect shown = bounds();
    const ui::Point corner{shown.midX() - kCheckMarkSize.width / 2, shown.midY() - kCheckMarkSize.height / 2};
    drawCheckMark(context, context.pointOnDevicePixel(corner));
}
