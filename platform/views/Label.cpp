/*
 * Draws text through GraphicsContext; each setter passes its change to changeProperty with the
 * paint effect alone, so none asks for layout.
 */
#include "platform/views/Label.h"

#include <nlohmann/json.hpp>

namespace ui {

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(const std::string& text) { changeProperty(text_, text, PropertyEffect::Paint); }

void Label::setFont(const Font& font) { changeProperty(font_, font, PropertyEffect::Paint); }

void Label::setTextColor(const Color& color) { changeProperty(textColor_, color, PropertyEffect::Paint); }

void Label::setTextAlignment(TextAlignment alignment) { changeProperty(alignment_, alignment, PropertyEffect::Paint); }

void Label::setNumberOfLines(int lines) { changeProperty(numberOfLines_, lines, PropertyEffect::Paint); }

void Label::drawRect(GraphicsContext& context, const Rect&) {
    context.drawText(text_, font_, textColor_, bounds(), alignment_, numberOfLines_);
}

// A single-line label is measured with width 0 in place of the offered one; with any other line
// count, 0 included, size.width is used.
Size Label::sizeThatFits(Size size) const {
    return GraphicsContext::sizeOfText(text_, font_, numberOfLines_ == 1 ? 0 : size.width, numberOfLines_);
}

void Label::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    into["text"] = text_;
}

}  // namespace ui
