#pragma once

#include <memory>

class Line;

// Told of every line the canvas finishes.
class WhiteboardViewDelegate {
public:
    virtual ~WhiteboardViewDelegate() = default;
    // `line` is the object just appended to the canvas's lines; the canvas
    // never changes it again.
    virtual void didDrawLine(const std::shared_ptr<Line>& line) = 0;
};
