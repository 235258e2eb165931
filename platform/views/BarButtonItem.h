#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace ui {

class Button;
class Image;
class View;

// An entry of a toolbar or navigation bar: a button with a title or an image
// that sends its action to its target (or, with no target, along the
// responder chain from the bar), a custom view the bar shows as it is (a
// text field, say), or a flexible space that pushes its neighbours apart.
// The sender of the action is the item.
class BarButtonItem : public Object {
public:
    enum class Kind { Plain, Done, FlexibleSpace };

    BarButtonItem(Kind kind, std::string title, std::weak_ptr<Object> target, std::string action);
    static std::shared_ptr<BarButtonItem> flexibleSpace();
    // A plain item the bar shows as `view` itself, as wide and high as the
    // view's frame, centred vertically in the bar (the bar places it in its
    // own space).
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

    Kind kind() const { return kind_; }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    std::shared_ptr<Object> target() const { return target_.lock(); }
    void setTarget(std::weak_ptr<Object> target) { target_ = std::move(target); }
    const std::string& action() const { return action_; }
    void setAction(std::string action) { action_ = std::move(action); }
    // The outlet the template connected this item to; its button carries it
    // too, so scripts can tap the item by that name.
    const std::string& outletName() const { return outletName_; }
    void setOutletName(std::string name) { outletName_ = std::move(name); }

    // What the bar shows instead of a button; the item owns it. Null for
    // items made otherwise.
    const std::shared_ptr<View>& customView() const { return customView_; }

    // The button a bar shows this item with, while one does; none is made
    // for an item with a custom view.
    std::shared_ptr<Button> view() const { return view_.lock(); }
    // Toolkit use: makes the button a bar shows this item with. The item
    // keeps that button's title, image and enabled state up to date.
    std::shared_ptr<Button> makeButton();
    // Sends the action as a tap on the item's button does.
    void sendAction();

private:
    void updateView();

    Kind kind_;
    std::string title_;
    std::shared_ptr<const Image> image_;
    bool enabled_ = true;
    std::weak_ptr<Object> target_;
    std::string action_;
    std::string outletName_;
    std::shared_ptr<View> customView_;
    std::weak_ptr<Button> view_;
};

}  // namespace ui
