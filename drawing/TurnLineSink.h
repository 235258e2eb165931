#pragma once

#include <memory>

class Line;

// Told by the turn (WhiteboardViewController) of its lines once they are
// final, so they can be handed on (to a sketch server) without one ever
// being taken back: a line is final once no undo left can remove it, or
// when the player confirms the turn. Base lines are never given. Interface
// thread.
class TurnLineSink {
public:
    virtual ~TurnLineSink() = default;
    // Once for each of the turn's lines, in drawing order. Neither the canvas
    // nor the turn changes `line` again.
    virtual void lineFinal(const std::shared_ptr<const Line>& line) = 0;
    // The player confirmed the turn ("Yep!"); every line was given before.
    // Told at each confirmation: a player may go back to a confirmed turn,
    // draw and confirm again, the lines drawn meanwhile given before it.
    virtual void turnConfirmed() = 0;
};
