#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/CanvasLines.h"
#include "drawing/LineGeometry.h"
#include "drawing/WhiteboardViewDelegate.h"
#include "model/Line.h"
#include "platform/views/View.h"

// The drawing surface of a turn. Each single-finger touch sequence becomes
// one Line in the current colour and width; finished lines are kept oldest
// first, the line in progress drawn on top. Beneath them all lie the lines
// already on the sketch (base lines), which are not the turn's: they are not
// among lines() and undo never takes them. The canvas paints no background
// of its own and enforces no limit on lines. The lines, their geometry and
// the kept pixels of each tile with the strokes that no longer change are
// held in step by CanvasLines; the canvas damages what each change there
// reports and draws in tiles, so a repaint strokes only the last piece of the
// line in progress (see LineGeometry), and only where it reaches.
class WhiteboardView : public ui::View {
public:
    // `frame` in the superview's space.
    explicit WhiteboardView(const ui::Rect& frame = {});

    const std::vector<std::shared_ptr<Line>>& lines() const { return lines_.lines(); }
    const std::shared_ptr<Line>& currentLine() const { return lines_.currentLine(); }

    const std::vector<std::shared_ptr<const Line>>& baseLines() const { return lines_.baseLines(); }
    // Replaces the base lines (own space), drawn oldest first beneath every
    // line of the turn. The canvas never changes them, and they must not
    // change while it holds them.
    void setBaseLines(std::vector<std::shared_ptr<const Line>> lines);

    const ui::Color& currentColor() const { return currentColor_; }
    void setCurrentColor(const ui::Color& color) { currentColor_ = color; }
    std::int64_t currentLineWidth() const { return currentLineWidth_; }
    void setCurrentLineWidth(std::int64_t width) { currentLineWidth_ = width; }

    std::shared_ptr<WhiteboardViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WhiteboardViewDelegate>& delegate) { delegate_ = delegate; }

    // Removes the last finished line of the turn; false when there was none
    // (base lines are not the turn's). The line in progress is kept and the
    // delegate is not told.
    virtual bool undo();

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    // Draws the base lines, then every line, oldest first, the line in
    // progress last. The canvas draws in tiles: `dirtyRect` (own space) is
    // one tile, whose settled strokes come from its kept pixels, stroked only
    // where those lack them.
    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;
    // Strokes the part of piece `piece` of one line that can show in
    // `visible` (both in own space).
    virtual void drawLine(ui::GraphicsContext& context, const LineGeometry& line, std::size_t piece,
                          const ui::Rect& visible);

    void describe(nlohmann::ordered_json& into) const override;

private:
    // The first touch's location, in own space.
    ui::Point locationOf(const ui::TouchSet& touches) const;
    // Damages `rect` when there is one.
    void setNeedsDisplayIn(const std::optional<ui::Rect>& rect);

    CanvasLines lines_;
    ui::Color currentColor_ = ui::Color::blackColor();
    std::int64_t currentLineWidth_ = 3;
    std::weak_ptr<WhiteboardViewDelegate> delegate_;
};
