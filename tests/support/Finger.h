#pragma once

#include <memory>

#include "platform/core/Geometry.h"

namespace ui {
class View;
class Window;
}  // namespace ui

namespace test {

// One finger on a window: touches at window points, stamped with the
// virtual clock's time.
class Finger {
public:
    explicit Finger(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}

    void down(ui::Point point);
    void move(ui::Point point);
    void up(ui::Point point);
    void tap(ui::Point point);
    // Down at `from`, along to `to` in moves of at most 5 points, up at `to`.
    void drag(ui::Point from, ui::Point to);
    // As drag, but the finger stays down at `to`.
    void dragAndHold(ui::Point from, ui::Point to);

private:
    std::shared_ptr<ui::Window> window_;
};

// `point` of `view`'s own space in its window's space.
ui::Point inWindow(const ui::View& view, ui::Point point);

}  // namespace test
