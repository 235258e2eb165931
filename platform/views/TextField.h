#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/views/Control.h"
#include "platform/views/KeyInput.h"

namespace ui {

// A one-line editable text. A tap makes it the first responder, which brings
// up the on-screen keyboard; typing goes to its end. Each change sends the
// editing-changed event. While editing it shows a caret after the text, in
// the tint unless that stands out too little from the field's background.
// While it is edited, Return sends the primary-action event, or, when nothing
// is registered for that, ends the editing (the keyboard goes); Tab moves the
// editing to the next field of its screen (see nextFieldForTab).
class TextField : public Control, public KeyInput {
public:
    enum class BorderStyle { None, RoundedRect };

    explicit TextField(const Rect& frame = {});

    const std::string& text() const { return text_; }
    // Replaces the whole text without sending editing-changed, so a handler of that event may call
    // it without setting itself off again.
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);

    // The colour the caret is drawn in: the tint when it contrasts at least
    // kCaretContrast : 1 with the background behind the text, else the text
    // colour when that does, else black or white, whichever contrasts more.
    // Where no background is known (no border, and no opaque background in
    // the field or its superviews) the tint.
    Color caretColor() const;
    static constexpr double kCaretContrast = 3;

    // A disabled field refuses, so it cannot start editing.
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    // Returns true whether or not the field was first responder; the keyboard is hidden only if it
    // was.
    bool resignFirstResponder() override;

    void insertText(const std::string& text) override;
    void deleteBackward() override;

    // Return and Tab, while this field is the first responder.
    std::vector<KeyCommand> keyCommands() override;
    // The field after this one, wrapping round, among the enabled fields on
    // show in its screen's views (the window's subview holding it: a
    // navigation stack with its bars, or a presentation), in view tree order;
    // this one when it is the only one.
    std::shared_ptr<TextField> nextFieldForTab();

    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    void describe(nlohmann::ordered_json& into) const override;

private:
    // What lies behind the text: white in a rounded rectangle, else the
    // field's and its superviews' backgrounds down to the first opaque one.
    std::optional<Color> backgroundBehindText() const;

    std::string text_;
    std::string placeholder_;
    Font font_ = Font::systemFontOfSize(17);
    Color textColor_ = Color::blackColor();
    BorderStyle borderStyle_ = BorderStyle::None;
};

}  // namespace ui
