#pragma once

#include <memory>
#include <string>

#include "platform/views/View.h"

namespace ui {

// What table rows and grid items share: a content view that holds the
// cell's parts, a reuse identifier, and a selected state shown by a
// selection background behind the content while the cell is selected or
// highlighted (a finger is on it). The table or grid that shows a cell sets
// its frame, its selected state, marks it for layout once the data source
// handed it over and, after dequeuing it again, calls prepareForReuse;
// everything else earlier set-ups left on a reused cell stays as it was. A
// cell may carry a selection action, which a tap sends once the tap selected
// the cell (the template's row segues).
class ReusableCell : public View {
public:
    static constexpr double kSelectionFadeDuration = 0.3;

    explicit ReusableCell(const Rect& frame = {});

    // The cell's parts go here, not into the cell itself.
    std::shared_ptr<View> contentView() const { return contentView_; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Toolkit use: the table or grid names the prototype that made the cell.
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    // Shown behind the content view while selected or highlighted, sized to
    // the cell's bounds. Absent by default.
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(const std::shared_ptr<View>& view);

    bool isSelected() const { return selected_; }
    // Animated: the selection background fades in or out.
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted, bool animated);

    // Sent with the cell as sender when a tap selects the cell, after the
    // selection and before the delegate hears of it. The target is held
    // weakly; once it is gone nothing is sent.
    void setSelectionAction(std::weak_ptr<Object> target, std::string action);
    // Toolkit use: the table or grid sends the selection action, if any.
    void sendSelectionAction();

    // Called when the cell is dequeued again; it leaves the highlighted and
    // selected states. Subclasses may clear more.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void describe(nlohmann::ordered_json& into) const override;

protected:
    // Whether the selected state shows at all.
    virtual bool showsSelection() const { return true; }
    // Shown while selected or highlighted when no selected background view is
    // set; none by default.
    virtual std::shared_ptr<View> defaultSelectedBackground() const { return nullptr; }
    // Where the content view goes, in own space.
    virtual Rect contentViewFrame() const { return bounds(); }
    // Puts the selection background that applies behind the content, shown
    // or hidden for the current state, and takes away the one that does not.
    void updateSelectionBackground(bool animated);

private:
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::string reuseIdentifier_;
    std::weak_ptr<Object> selectionTarget_;
    std::string selectionAction_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
