#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/WhiteboardViewDelegate.h"
#include "model/Line.h"
#include "platform/views/View.h"

// The drawing surface of a turn. Each single-finger touch sequence becomes
// one Line in the current colour and width; finished lines are kept oldest
// first and stroked again on every redraw, the line in progress on top. The
// canvas paints no background of its own and enforces no limit on lines.
class WhiteboardView : public ui::View {
public:
    // `frame` in the superview's space.
    explicit WhiteboardView(const ui::Rect& frame = {});

    const std::vector<std::shared_ptr<Line>>& lines() const { return lines_; }
    const std::shared_ptr<Line>& currentLine() const { return currentLine_; }

    const ui::Color& currentColor() const { return currentColor_; }
    void setCurrentColor(const ui::Color& color) { currentColor_ = color; }
    std::int64_t currentLineWidth() const { return currentLineWidth_; }
    void setCurrentLineWidth(std::int64_t width) { currentLineWidth_ = width; }

    std::shared_ptr<WhiteboardViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WhiteboardViewDelegate>& delegate) { delegate_ = delegate; }

    // Removes the last finished line; false when there was none. The line in
    // progress is kept and the delegate is not told.
    virtual bool undo();

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    // Strokes every line again, oldest first, the line in progress last. The
    // canvas draws in tiles: `dirtyRect` (own space) is one tile.
    void drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) override;
    // Strokes the part of one line that can show in `visible` (both in own
    // space).
    virtual void drawLine(ui::GraphicsContext& context, const Line& line, const ui::Rect& visible);

    void describe(nlohmann::ordered_json& into) const override;

private:
    // The first touch's location, in own space.
    ui::Point locationOf(const ui::TouchSet& touches) const;
    // Damages what appending the last point of `line` can change: the new
    // segment with its butt end and the join at the point before it.
    void setNeedsDisplayForLastSegment(const Line& line);

    std::vector<std::shared_ptr<Line>> lines_;
    std::shared_ptr<Line> currentLine_;
    ui::Color currentColor_ = ui::Color::blackColor();
    std::int64_t currentLineWidth_ = 3;
    std::weak_ptr<WhiteboardViewDelegate> delegate_;
};
