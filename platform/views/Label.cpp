/*
 * Holds a text and its look. Each setter returns early on an equal value and otherwise asks for a
 * repaint, while drawing and measuring hand the same text, font and line count to GraphicsContext.
 */
#include "platform/views/Label.h"

#include <nlohmann/json.hpp>

namespace ui {

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    setNeedsDisplay();
}

void Label::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    if (lines == numberOfLines_) return;
    numberOfLines_ = lines;
    setNeedsDisplay();
}

void Label::drawRect(GraphicsContext& context, const Rect&) {
    context.drawText(text_, font_, textColor_, bounds(), alignment_, numberOfLines_);
}

Size Label::sizeThatFits(Size size) const {
    // A single line is measured with 0 instead of the proposed width, so the result does not
    // depend on the room offered; NavigationBar compares it with the room to see whether a title
    // fits. The proposed height is not used.
    return GraphicsContext::sizeOfText(text_, font_, numberOfLines_ == 1 ? 0 : size.width, numberOfLines_);
}

void Label::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    into["text"] = text_;
}

}  // namespace ui
