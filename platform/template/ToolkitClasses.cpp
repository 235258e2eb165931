/*
 * Fills the class registry with the toolkit's views, cells and controllers, so that a screen
 * template can make them by name and set their attributes from text. Each property is a setter
 * that takes the object and the attribute's text and returns false to refuse it. Most setters come
 * from parsedProperty, which pairs a parser from TemplateValue.h or from the helpers here with a
 * typed call on the object, made only when the parse succeeds. Properties shared by several
 * classes are declared once, on a common superclass. A few classes register actions instead,
 * binding a selector string to a member function.
 */
#include "platform/template/ToolkitClasses.h"

#include <limits>

#include "platform/controllers/CollectionViewController.h"
#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/TableViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Image.h"
#include "platform/lists/CollectionView.h"
#include "platform/lists/CollectionViewCell.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/template/StoryboardSegueTemplate.h"
#include "platform/template/TemplateValue.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

namespace ui {

namespace {
// Matches the whole text, case included: "Center" gives nullopt, and parsedProperty then refuses
// the attribute and leaves the label's alignment as it was.
std::optional<TextAlignment> parseAlignment(const std::string& text) {
    if (text == "left") return TextAlignment::Left;
    if (text == "center") return TextAlignment::Center;
    if (text == "right") return TextAlignment::Right;
    return std::nullopt;
}

// A value from a fixed list of names.
template <class Value>
std::function<std::optional<Value>(const std::string&)> oneOf(std::vector<std::pair<std::string, Value>> names) {
    // The closure owns the list, because the registered setter goes on calling it long after the
    // braced list at the call has gone. Callers spell out the type, as in oneOf<Style>, since it
    // cannot be deduced from nested braces.
    return [names = std::move(names)](const std::string& text) -> std::optional<Value> {
        for (const auto& [name, value] : names)
            if (name == text) return value;
        // An unlisted name gives no value instead of falling back to a default, so a misspelt
        // style is refused and not quietly replaced.
        return std::nullopt;
    };
}

// Changes one field of a grid's layout.
template <class Value>
std::function<void(CollectionView&, const Value&)> layoutField(void (*change)(CollectionViewFlowLayout&,
                                                                              const Value&)) {
    // Only a plain function pointer is held, so the lambdas passed as `change` must capture
    // nothing. Their `auto& layout` parameter becomes CollectionViewFlowLayout& when they convert
    // to that pointer type.
    return [change](CollectionView& grid, const Value& value) {
        // Starts from a copy of the current layout, so that fields set by earlier attributes
        // survive: after itemSize="50 50", spacing="8" changes the two spacings and keeps the 50
        // by 50 items.
        auto layout = grid.collectionViewLayout();
        change(layout, value);
        // `layout` is a local copy, so without this call the change would be lost.
        grid.setCollectionViewLayout(layout);
    };
}

// Segment titles separated by "|", none of them empty.
std::optional<std::vector<std::string>> parseSegmentTitles(const std::string& text) {
    // For "Friends|Public" the first pass has start 0 and end 7 and takes "Friends"; the second
    // has start 8 and end 14, the text's size, takes "Public" and returns both.
    std::vector<std::string> titles;
    for (std::size_t start = 0;;) {
        // When no "|" is left, find gives npos, the largest size_t, and min turns it into the end
        // of the text, so the last title needs no case of its own.
        const std::size_t end = std::min(text.find('|', start), text.size());
        // Tested before the end of the text is, so it also catches an empty text and a trailing
        // separator: in "A|" the second pass has start and end both 2 and the whole value is
        // refused, as "A||B" is.
        if (end == start) return std::nullopt;
        titles.push_back(text.substr(start, end - start));
        if (end == text.size()) return titles;
        // Here `end` is below the size, so `start` is at most the size, which find and substr both
        // accept.
        start = end + 1;
    }
}

// A label's number of lines (0: as many as it takes), which it holds in an int.
std::optional<std::int64_t> parseLineCount(const std::string& text) {
    // This bound is what lets the numberOfLines setter narrow to int without loss: 2147483647
    // passes, 2147483648 is refused.
    return parseCountAtMost(text, std::numeric_limits<int>::max());
}

// A segment index: a whole number, or -1 for none.
std::optional<std::int64_t> parseSegmentIndex(const std::string& text) {
    // Compared as text, before parsing, because parseCount refuses negative numbers. Other
    // spellings, such as "-1.0", go on to parseCount and are refused.
    if (text == "-1") return SegmentedControl::kNoSegment;
    return parseCount(text);
}

// ScrollView, TableView, CollectionView, their cells, RefreshControl and the
// table and grid controllers.
void registerTableAndGridClasses() {
    ClassBuilder<ScrollView, View>()
        .property("scrollEnabled",
                  parsedProperty<ScrollView, bool>(parseBool, [](ScrollView& v, bool on) { v.setScrollEnabled(on); }))
        .property("alwaysBounceVertical",
                  parsedProperty<ScrollView, bool>(parseBool, [](ScrollView& v, bool on) { v.setAlwaysBounceVertical(on); }))
        .property("contentInset",
                  parsedProperty<ScrollView, EdgeInsets>(parseEdgeInsets,
                                                 [](ScrollView& v, const EdgeInsets& i) { v.setContentInset(i); }))
        .add();

    // Selection is declared on the class that tables and grids share, so a tableView and a
    // collectionView both take these two attributes.
    ClassBuilder<CellScrollView, ScrollView>()
        .property("allowsSelection",
                  parsedProperty<CellScrollView, bool>(parseBool, [](CellScrollView& v, bool on) { v.setAllowsSelection(on); }))
        .property("allowsMultipleSelection",
                  parsedProperty<CellScrollView, bool>(parseBool,
                                               [](CellScrollView& v, bool on) { v.setAllowsMultipleSelection(on); }))
        .add();

    using Style = TableView::Style;
    using Separator = TableView::SeparatorStyle;
    // Heights use parseLength, so a negative one is refused before it reaches the table, as is one
    // above kCoordinateLimit.
    ClassBuilder<TableView, CellScrollView>()
        .property("style",
                  parsedProperty<TableView, Style>(oneOf<Style>({{"plain", Style::Plain}, {"grouped", Style::Grouped}}),
                                           [](TableView& t, Style style) { t.setStyle(style); }))
        .property("rowHeight",
                  parsedProperty<TableView, double>(parseLength, [](TableView& t, double h) { t.setRowHeight(h); }))
        .property("sectionHeaderHeight",
                  parsedProperty<TableView, double>(parseLength, [](TableView& t, double h) { t.setSectionHeaderHeight(h); }))
        .property("separatorStyle",
                  parsedProperty<TableView, Separator>(
                      oneOf<Separator>({{"none", Separator::None}, {"singleLine", Separator::SingleLine}}),
                      [](TableView& t, Separator style) { t.setSeparatorStyle(style); }))
        .add();

    ClassBuilder<CollectionView, CellScrollView>()
        .property("itemSize",
                  parsedProperty<CollectionView, Size>(
                      parseSize, layoutField<Size>([](auto& layout, const Size& size) { layout.itemSize = size; })))
        .property("spacing",
                  parsedProperty<CollectionView, double>(parseLength, layoutField<double>([](auto& layout, const double& d) {
                                                     // Sets both gaps, and attributes apply in the order
                                                     // written: spacing="8" lineSpacing="4" leaves 8
                                                     // between items and 4 between lines, while the
                                                     // reverse order ends with 8 for both.
                                                     layout.minimumInteritemSpacing = d;
                                                     layout.minimumLineSpacing = d;
                                                 })))
        .property("interitemSpacing",
                  parsedProperty<CollectionView, double>(parseLength, layoutField<double>([](auto& layout, const double& d) {
                                                     layout.minimumInteritemSpacing = d;
                                                 })))
        .property("lineSpacing",
                  parsedProperty<CollectionView, double>(parseLength, layoutField<double>([](auto& layout, const double& d) {
                                                     layout.minimumLineSpacing = d;
                                                 })))
        .property("insets", parsedProperty<CollectionView, EdgeInsets>(
                                parseEdgeInsets, layoutField<EdgeInsets>([](auto& layout, const EdgeInsets& insets) {
                                    layout.sectionInset = insets;
                                })))
        .add();

    using Accessory = TableViewCell::AccessoryType;
    using Selection = TableViewCell::SelectionStyle;
    using CellStyle = TableViewCell::CellStyle;
    ClassBuilder<TableViewCell, View>()
        .property("style", parsedProperty<TableViewCell, CellStyle>(
                               oneOf<CellStyle>({{"default", CellStyle::Default}, {"subtitle", CellStyle::Subtitle}}),
                               [](TableViewCell& cell, CellStyle style) { cell.setStyle(style); }))
        .property("text",
                  [](TableViewCell& cell, const std::string& text) {
                      // Any string is a valid text, the empty one included, so this setter has
                      // nothing to parse and returns true.
                      cell.textLabel()->setText(text);
                      return true;
                  })
        .property("accessoryType", parsedProperty<TableViewCell, Accessory>(
                                       oneOf<Accessory>({{"none", Accessory::None},
                                                         {"disclosureIndicator", Accessory::DisclosureIndicator},
                                                         {"checkmark", Accessory::Checkmark}}),
                                       [](TableViewCell& cell, Accessory type) { cell.setAccessoryType(type); }))
        .property("selectionStyle", parsedProperty<TableViewCell, Selection>(
                                        oneOf<Selection>({{"none", Selection::None}, {"default", Selection::Default}}),
                                        [](TableViewCell& cell, Selection style) { cell.setSelectionStyle(style); }))
        .add();
    ClassBuilder<CollectionViewCell, View>().add();
    ClassBuilder<RefreshControl, View>()
        .property("showsPullProgress", parsedProperty<RefreshControl, bool>(
                                           parseBool, [](RefreshControl& c, bool on) { c.setShowsPullProgress(on); }))
        .add();

    // Controllers of the system's screens name these as their superclass.
    ClassBuilder<TableViewController>().add();
    ClassBuilder<CollectionViewController>().add();
}
}  // namespace

// Has to run before a template that names these classes is loaded, since the template looks its
// classes up in the registry.
void registerToolkitClasses() {
    ClassBuilder<View>().add();

    ClassBuilder<Label, View>()
        .property("text", [](Label& label, const std::string& text) { label.setText(text); return true; })
        .property("font", parsedProperty<Label, Font>(parseFont, [](Label& l, const Font& f) { l.setFont(f); }))
        .property("textColor", parsedProperty<Label, Color>(parseColor, [](Label& l, const Color& c) { l.setTextColor(c); }))
        .property("textAlignment",
                  parsedProperty<Label, TextAlignment>(parseAlignment, [](Label& l, TextAlignment a) { l.setTextAlignment(a); }))
        .property("numberOfLines",
                  parsedProperty<Label, std::int64_t>(parseLineCount, [](Label& l, std::int64_t lines) {
                      // The cast cannot cut the number, because parseLineCount has refused what an
                      // int does not hold.
                      l.setNumberOfLines(static_cast<int>(lines));
                  }))
        .add();

    // Title, title colour and image are set for the normal state only; no attribute here reaches
    // the other states. The font belongs to the title label, so it takes no state.
    ClassBuilder<Button, View>()
        .property("title", [](Button& button, const std::string& title) {
            button.setTitle(title, ControlStateFlag::Normal);
            return true;
        })
        .property("titleColor", parsedProperty<Button, Color>(parseColor, [](Button& b, const Color& c) {
                      b.setTitleColor(c, ControlStateFlag::Normal);
                  }))
        .property("font", parsedProperty<Button, Font>(parseFont, [](Button& b, const Font& f) { b.titleLabel()->setFont(f); }))
        .property("image", parsedProperty<Button, std::shared_ptr<const Image>>(parseImage, [](Button& b, auto image) {
                      b.setImage(image, ControlStateFlag::Normal);
                  }))
        .property("enabled", parsedProperty<Button, bool>(parseBool, [](Button& b, bool on) { b.setEnabled(on); }))
        .property("selected", parsedProperty<Button, bool>(parseBool, [](Button& b, bool on) { b.setSelected(on); }))
        .add();

    ClassBuilder<TextField, View>()
        .property("text", [](TextField& field, const std::string& text) { field.setText(text); return true; })
        .property("placeholder",
                  [](TextField& field, const std::string& text) { field.setPlaceholder(text); return true; })
        .property("font", parsedProperty<TextField, Font>(parseFont, [](TextField& f, const Font& font) { f.setFont(font); }))
        .property("textColor",
                  parsedProperty<TextField, Color>(parseColor, [](TextField& f, const Color& c) { f.setTextColor(c); }))
        .property("borderStyle", [](TextField& field, const std::string& style) {
            // This check must come first: the choice below turns whatever is not "none" into a
            // rounded border, so without it a misspelt style would be accepted as roundedRect.
            if (style != "none" && style != "roundedRect") return false;
            field.setBorderStyle(style == "none" ? TextField::BorderStyle::None : TextField::BorderStyle::RoundedRect);
            return true;
        })
        .add();

    ClassBuilder<SegmentedControl, View>()
        .property("segments", parsedProperty<SegmentedControl, std::vector<std::string>>(
                                  parseSegmentTitles, [](SegmentedControl& control, const auto& titles) {
                                      // The count is read anew for each title, so each goes in
                                      // after the last and the written order is kept. The whole
                                      // text has been parsed by now, so a refused one adds no
                                      // segments at all.
                                      for (const auto& title : titles)
                                          control.insertSegmentWithTitle(title, control.numberOfSegments(), false);
                                  }))
        .property("selectedSegmentIndex", [](SegmentedControl& control, const std::string& text) {
            // The segments come first, so an index past them is refused.
            auto index = parseSegmentIndex(text);
            // With two segments "1" passes and "2" is refused. No lower bound is needed, as
            // kNoSegment is the only negative value parseSegmentIndex gives.
            if (!index || *index >= control.numberOfSegments()) return false;
            control.setSelectedSegmentIndex(*index);
            return true;
        })
        .add();

    ClassBuilder<Switch, View>()
        .property("on", parsedProperty<Switch, bool>(parseBool, [](Switch& s, bool on) { s.setOn(on, false); }))
        .add();

    ClassBuilder<KeyboardManager>().action("doneAction:", &KeyboardManager::doneAction).add();
    ClassBuilder<NavigationController>().add();
    // Buttons and bar button items that carry a segue reach it through this selector when tapped,
    // so the string must stay equal to the action they are given.
    ClassBuilder<StoryboardSegueTemplate>().action("perform:", &StoryboardSegueTemplate::perform).add();

    // parseImage answers in two layers: the optional tells whether the name gave a picture, and
    // the shared pointer inside it is what the view receives.
    ClassBuilder<ImageView, View>()
        .property("image", parsedProperty<ImageView, std::shared_ptr<const Image>>(
                               parseImage, [](ImageView& v, auto image) { v.setImage(image); }))
        .add();

    // Comes after View is registered, which the scroll view, the cells and the refresh control
    // name as their superclass.
    registerTableAndGridClasses();
}

}  // namespace ui
