/*
 * Holds a one-line text and draws it with its placeholder, border and caret, while taking typing
 * at its end. A tap that lifts inside makes the field first responder, and gaining or losing that
 * state repaints it and shows or hides the shared keyboard. Typing then reaches insertText and
 * deleteBackward, which change the text, ask for a repaint and send EditingChanged. Drawing reads
 * the current state afresh, so each setter only stores its value and marks the field for display.
 * The caret's colour is worked out from the backgrounds found up the superview chain.
 */
#include "platform/views/TextField.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/views/Keyboard.h"
#include "platform/views/Window.h"

namespace ui {

namespace {
constexpr double kInset = 7;
const Color kPlaceholderColor{0.7, 0.7, 0.72, 1};
const Color kBorderColor{0.8, 0.8, 0.82, 1};
constexpr double kCaretWidth = 2;

// `top` laid over the opaque `below`.
Color over(const Color& top, const Color& below) {
    // The result has alpha 1, so it can serve as `below` for the next layer up.
    const double a = top.alpha();
    return {top.red() * a + below.red() * (1 - a), top.green() * a + below.green() * (1 - a),
            top.blue() * a + below.blue() * (1 - a), 1};
}

// Relative luminance of an opaque colour, its components read as sRGB.
double luminance(const Color& color) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

// The contrast ratio of `color` laid over the opaque `background`, 1 to 21.
double contrast(const Color& color, const Color& background) {
    const double a = luminance(over(color, background));
    const double b = luminance(background);
    // Taking the larger luminance first makes the order of the two colours irrelevant; black on
    // white gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Whether `view` and the views above it are on show.
bool isShown(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0) return false;
    return true;
}

// The fields that can be edited in `view`'s tree, in tree order.
void collectEditableFields(View& view, std::vector<std::shared_ptr<TextField>>& fields) {
    // A hidden or fully transparent view takes its whole subtree out, so fields inside it are not
    // reached by Tab.
    if (view.isHidden() || view.alpha() <= 0) return;
    if (auto* field = dynamic_cast<TextField*>(&view); field && field->canBecomeFirstResponder())
        fields.push_back(field->sharedAs<TextField>());
    for (const auto& subview : view.subviews()) collectEditableFields(*subview, fields);
}
}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) {}

void TextField::setText(const std::string& text) {
    text_ = text;
    setNeedsDisplay();
}

void TextField::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
}

bool TextField::becomeFirstResponder() {
    // Read before the base call changes it: a tap on the field already being edited must not show
    // the keyboard again.
    bool wasFirst = isFirstResponder();
    if (!Control::becomeFirstResponder()) return false;
    if (!wasFirst) {
        setNeedsDisplay();
        Keyboard::shared().show(*this);
    }
    return true;
}

bool TextField::resignFirstResponder() {
    bool wasFirst = isFirstResponder();
    Control::resignFirstResponder();
    if (wasFirst) {
        setNeedsDisplay();
        Keyboard::shared().hide();
    }
    // True even when the field was not first responder; only the repaint and the keyboard's hiding
    // depend on that.
    return true;
}

void TextField::insertText(const std::string& text) {
    text_ += text;
    setNeedsDisplay();
    // Sent after the text has changed, so a handler reads the new text; setText sends nothing.
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Remove the last UTF-8 character: its continuation bytes and its lead.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    // For "aé" (bytes 61 C3 A9) `end` steps back from 2 to 1 and both bytes of the é go. A letter
    // followed by a combining mark loses only the mark.
    text_.erase(end);
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

std::optional<Color> TextField::backgroundBehindText() const {
    // drawRect fills the rounded rectangle white over whatever background lies below it.
    if (borderStyle_ == BorderStyle::RoundedRect) return Color::whiteColor();
    std::vector<Color> layers;
    for (const View* view = this; view; view = view->superview()) {
        const auto& background = view->backgroundColor();
        if (!background || background->alpha() <= 0) continue;
        layers.push_back(*background);
        if (background->alpha() < 1) continue;
        Color result = layers.back();
        // Blends from the opaque layer up to the nearest one, the reverse of the order collected:
        // half-transparent black over white gives 0 * 0.5 + 1 * 0.5 = 0.5 grey.
        for (auto layer = layers.rbegin() + 1; layer != layers.rend(); ++layer) result = over(*layer, result);
        return result;
    }
    // Translucent layers with nothing opaque below them also end here, since their final colour
    // can't be told.
    return std::nullopt;
}

Color TextField::caretColor() const {
    const Color tint = tintColor();
    const auto background = backgroundBehindText();
    if (!background || contrast(tint, *background) >= kCaretContrast) return tint;
    if (contrast(textColor_, *background) >= kCaretContrast) return textColor_;
    const Color black = Color::blackColor(), white = Color::whiteColor();
    return contrast(black, *background) >= contrast(white, *background) ? black : white;
}

std::vector<KeyCommand> TextField::keyCommands() {
    if (!isFirstResponder()) return {};
    return {{{"return"},
             [this] {
                 // Looked up when the key is pressed, so an action registered after the commands
                 // were made still counts.
                 if (hasActionsForControlEvents(ControlEvent::PrimaryActionTriggered))
                     sendActionsForControlEvents(ControlEvent::PrimaryActionTriggered);
                 else
                     resignFirstResponder();
             }},
            {{"tab"}, [this] {
                 if (auto next = nextFieldForTab()) next->becomeFirstResponder();
             }}};
}

std::shared_ptr<TextField> TextField::nextFieldForTab() {
    if (!window() || !isShown(*this)) return nullptr;
    // Climbs until the parent is the window, which keeps Tab from moving into the window's other
    // subviews.
    View* screenView = this;
    while (screenView->superview() && screenView->superview() != window()) screenView = screenView->superview();
    std::vector<std::shared_ptr<TextField>> fields;
    collectEditableFields(*screenView, fields);
    auto self = std::find_if(fields.begin(), fields.end(), [this](const auto& field) { return field.get() == this; });
    if (self == fields.end()) return nullptr;
    // The last field wraps to the first; a lone field gets itself, and becoming first responder
    // again then changes nothing.
    return ++self == fields.end() ? fields.front() : *self;
}

void TextField::touchesEnded(const TouchSet& touches, const Event* event) {
    Control::touchesEnded(touches, event);
    auto touch = touches.anyObject();
    // A finger that slid off the field before lifting starts no editing.
    if (isEnabled() && touch && bounds().contains(touch->locationInView(this))) becomeFirstResponder();
}

void TextField::drawRect(GraphicsContext& context, const Rect&) {
    Rect b = bounds();
    if (borderStyle_ == BorderStyle::RoundedRect) {
        context.setFillColor(Color::whiteColor());
        context.beginPath();
        context.addRoundedRect(b, 5);
        context.fillPath();
        context.setStrokeColor(kBorderColor);
        context.setLineWidth(1);
        context.beginPath();
        // The stroke straddles its path, so half a point of inset keeps the 1-point line wholly
        // inside the bounds.
        context.addRoundedRect(b.insetBy(0.5, 0.5), 5);
        context.strokePath();
    }
    Rect textRect = b.insetBy(kInset, 0);
    bool empty = text_.empty();
    if (empty) context.drawText(placeholder_, font_, kPlaceholderColor, textRect, TextAlignment::Left, 1);
    else context.drawText(text_, font_, textColor_, textRect, TextAlignment::Left, 1);
    if (isFirstResponder()) {
        double width = empty ? 0 : GraphicsContext::sizeOfText(text_, font_, 0, 1).width;
        // Long text pins the caret at the right inset: in a field 100 wide the text area runs from
        // 7 to 93, so text 30 wide puts the caret at 38 and text 200 wide at 91.
        double x = std::min(textRect.minX() + width + 1, textRect.maxX() - kCaretWidth);
        double height = font_.pointSize() * 1.2;
        context.setFillColor(caretColor());
        context.fillRect({x, b.midY() - height / 2, kCaretWidth, height});
    }
}

void TextField::describe(nlohmann::ordered_json& into) const {
    Control::describe(into);
    into["text"] = text_;
}

}  // namespace ui
