#pragma once

#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/views/View.h"

namespace ui {

// A line or block of text laid out with Pango, centred vertically in the
// bounds and aligned left, centre or right.
class Label : public View {
public:
    explicit Label(const Rect& frame = {});
    static std::shared_ptr<Label> create(const Rect& frame = {}) { return std::make_shared<Label>(frame); }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as fit.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    Size sizeThatFits(Size size) const override;
    void describe(nlohmann::ordered_json& into) const override;

private:
    std::string text_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
};

}  // namespace ui
