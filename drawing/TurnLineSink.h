#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

    // A sentence on where the lines given stand (sent, waiting, refused),
    // for the finished screen; absent from a sink that has none to say.
    virtual std::optional<std::string> progress() const { return std::nullopt; }
    // Lines given that have not reached their destination yet (and may).
    virtual std::size_t linesUnsent() const { return 0; }
    // The handler is called each time the progress changes.
    virtual void setProgressHandler(std::function<void()>) {}
};
