#pragma once

#include <memory>

namespace ui {
class Image;
}
class TurnLineSink;

// The screen a confirmed turn goes on to (the finished-sketch screen), told
// what the turn ends with before it loads: the picture of the whole turn
// screen and where the turn's lines went (null when they went nowhere). The
// turn knows the screen only by this, so the drawing room needs none of the
// screens above it.
class TurnResultScreen {
public:
    virtual ~TurnResultScreen() = default;
    virtual void takeTurnResult(std::shared_ptr<const ui::Image> picture, std::shared_ptr<TurnLineSink> lines) = 0;
};
