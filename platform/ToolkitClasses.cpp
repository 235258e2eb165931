/*
 * Binds template text to typed setters: a property is a function that takes the object and a
 * string and returns whether it accepted the string. Values that need converting mostly go through
 * parsed, which joins a parser to a setter, while plain strings are stored as they come and always
 * accepted. Actions pair a name, colon included, with a member function. Nothing is kept here;
 * each builder chain ends in add().
 */
#include "platform/ToolkitClasses.h"

#include "platform/Button.h"
#include "platform/ClassRegistry.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/KeyboardManager.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/StoryboardSegueTemplate.h"
#include "platform/TemplateValue.h"
#include "platform/TextField.h"
#include "platform/View.h"

namespace ui {

namespace {
// Joins a parser returning optional<Value> to a setter. The setter runs only when parsing
// succeeds, so refused text returns false and leaves the object untouched. Both callables are
// captured by copy because the returned function outlives this call. Callers spell out T and
// Value; Parse and Set are deduced.
template <class T, class Value, class Parse, class Set>
std::function<bool(T&, const std::string&)> parsed(Parse parse, Set set) {
    return [parse, set](T& object, const std::string& text) {
        std::optional<Value> value = parse(text);
        if (value) set(object, *value);
        return value.has_value();
    };
}

// Matching is exact and case-sensitive: "center" is accepted, "Center" and "" give nullopt.
std::optional<TextAlignment> parseAlignment(const std::string& text) {
    if (text == "left") return TextAlignment::Left;
    if (text == "center") return TextAlignment::Center;
    if (text == "right") return TextAlignment::Right;
    return std::nullopt;
}

// Turns a null image into nullopt. Without this the optional would hold a null pointer,
// has_value() would be true, and parsed would report success and set a null image for a name that
// did not load.
std::optional<std::shared_ptr<const Image>> parseImage(const std::string& name) {
    auto image = Image::imageNamed(name);
    if (!image) return std::nullopt;
    return image;
}
}  // namespace

void registerToolkitClasses() {
    ClassBuilder<View>().add();

    ClassBuilder<Label>("View")
        .property("text", [](Label& label, const std::string& text) { label.setText(text); return true; })
        .property("font", parsed<Label, Font>(parseFont, [](Label& l, const Font& f) { l.setFont(f); }))
        .property("textColor", parsed<Label, Color>(parseColor, [](Label& l, const Color& c) { l.setTextColor(c); }))
        .property("textAlignment",
                  parsed<Label, TextAlignment>(parseAlignment, [](Label& l, TextAlignment a) { l.setTextAlignment(a); }))
        .property("numberOfLines", parsed<Label, double>(parseNumber, [](Label& l, double n) {
                      // The parser yields a double and the cast drops its fraction, so 2.9 becomes
                      // 2.
                      l.setNumberOfLines(static_cast<int>(n));
                  }))
        .add();

    ClassBuilder<Button>("View")
        .property("title", [](Button& button, const std::string& title) {
            button.setTitle(title, ControlStateFlag::Normal);
            return true;
        })
        .property("titleColor", parsed<Button, Color>(parseColor, [](Button& b, const Color& c) {
                      b.setTitleColor(c, ControlStateFlag::Normal);
                  }))
        .property("font", parsed<Button, Font>(parseFont, [](Button& b, const Font& f) { b.titleLabel()->setFont(f); }))
        .property("image", parsed<Button, std::shared_ptr<const Image>>(parseImage, [](Button& b, auto image) {
                      b.setImage(image, ControlStateFlag::Normal);
                  }))
        .property("enabled", parsed<Button, bool>(parseBool, [](Button& b, bool on) { b.setEnabled(on); }))
        .property("selected", parsed<Button, bool>(parseBool, [](Button& b, bool on) { b.setSelected(on); }))
        .add();

    ClassBuilder<TextField>("View")
        .property("text", [](TextField& field, const std::string& text) { field.setText(text); return true; })
        .property("placeholder",
                  [](TextField& field, const std::string& text) { field.setPlaceholder(text); return true; })
        .property("font", parsed<TextField, Font>(parseFont, [](TextField& f, const Font& font) { f.setFont(font); }))
        .property("textColor",
                  parsed<TextField, Color>(parseColor, [](TextField& f, const Color& c) { f.setTextColor(c); }))
        .property("borderStyle", [](TextField& field, const std::string& style) {
            // Unknown styles must be refused before the conditional below, which would otherwise
            // turn any text other than "none" into RoundedRect.
            if (style != "none" && style != "roundedRect") return false;
            field.setBorderStyle(style == "none" ? TextField::BorderStyle::None : TextField::BorderStyle::RoundedRect);
            return true;
        })
        .add();

    ClassBuilder<KeyboardManager>().action("doneAction:", &KeyboardManager::doneAction).add();
    ClassBuilder<NavigationController>().add();
    ClassBuilder<StoryboardSegueTemplate>().action("perform:", &StoryboardSegueTemplate::perform).add();

    ClassBuilder<ImageView>("View")
        .property("image", parsed<ImageView, std::shared_ptr<const Image>>(
                               parseImage, [](ImageView& v, auto image) { v.setImage(image); }))
        .add();
}

}  // namespace ui
