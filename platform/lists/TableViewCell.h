#pragma once

#include <memory>

#include "platform/lists/ReusableCell.h"

namespace ui {

class AccessoryIndicatorView;
class Label;

// A row of a table. Its parts live in the content view; at the right edge it
// shows its accessory view, or else the mark of its accessory type, centred
// vertically kMargin points in from the edge, and the content view ends
// kMargin points before it. Its style decides the labels it offers: the
// default style a text label, the subtitle style also a smaller grey detail
// label below it. While selected or highlighted it shows its selected
// background view, or a light grey one when none is set, unless its
// selection style is none. The table may have it draw a hairline separator
// along its bottom edge.
class TableViewCell : public ReusableCell {
public:
    enum class AccessoryType { None = 0, DisclosureIndicator = 1, Checkmark = 3 };
    enum class SelectionStyle { None = 0, Default = 3 };
    enum class CellStyle { Default = 0, Subtitle = 3 };
    static constexpr double kMargin = 15;
    static constexpr double kDetailFontSize = 12;

    explicit TableViewCell(const Rect& frame = {0, 0, 320, 44}, CellStyle style = CellStyle::Default);
    static std::shared_ptr<TableViewCell> create(const Rect& frame = {0, 0, 320, 44},
                                                 CellStyle style = CellStyle::Default) {
        return std::make_shared<TableViewCell>(frame, style);
    }

    CellStyle style() const { return style_; }
    // Going back to the default style takes the detail label away.
    void setStyle(CellStyle style);

    // A one-line label (the default style makes it on first use). The
    // default style spreads it over the content view, kMargin in from its
    // sides; the subtitle style puts it above the detail label, the two as a
    // pair centred vertically in the content view, both kMargin in from its
    // sides and as high as their fonts need. The cell lays them out when it
    // comes on show and when told to (setNeedsLayout). Frames are in the
    // content view's space.
    std::shared_ptr<Label> textLabel();
    // The subtitle style's detail label; null in the default style.
    std::shared_ptr<Label> detailTextLabel() const { return detailTextLabel_; }

    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type);
    // Replaces the accessory type's mark while set; keeps its own size.
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(const std::shared_ptr<View>& view);

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);

    // Toolkit use: the table decides whether the row draws its separator.
    bool showsSeparator() const { return showsSeparator_; }
    void setShowsSeparator(bool shows);

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    void describe(nlohmann::ordered_json& into) const override;

protected:
    bool showsSelection() const override { return selectionStyle_ != SelectionStyle::None; }
    std::shared_ptr<View> defaultSelectedBackground() const override { return defaultSelectedBackground_; }
    Rect contentViewFrame() const override;

private:
    // The accessory view, else the mark of the accessory type, else none.
    std::shared_ptr<View> shownAccessory() const;
    void updateAccessory();

    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    CellStyle style_ = CellStyle::Default;
    AccessoryType accessoryType_ = AccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<AccessoryIndicatorView> indicator_;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    std::shared_ptr<View> defaultSelectedBackground_;
    bool showsSeparator_ = false;
};

}  // namespace ui
