#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/views/Control.h"

namespace ui {

class Image;
class ImageView;
class Label;

// A push button: a title and an image per control state (a state without its
// own falls back to normal), a title colour per state (normal: the tint;
// disabled: grey; highlighted: faded), laid out centred in its bounds.
class Button : public Control {
public:
    explicit Button(const Rect& frame = {});
    static std::shared_ptr<Button> create(const Rect& frame = {}) { return std::make_shared<Button>(frame); }

    void setTitle(const std::optional<std::string>& title, ControlState state);
    std::optional<std::string> titleForState(ControlState state) const;
    // The title shown now.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    void setTitleColor(const std::optional<Color>& color, ControlState state);
    Color titleColorForState(ControlState state) const;
    void setImage(std::shared_ptr<const Image> image, ControlState state);
    std::shared_ptr<const Image> imageForState(ControlState state) const;

    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
    std::shared_ptr<ImageView> imageView() const { return imageView_; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    void describe(nlohmann::ordered_json& into) const override;

protected:
    void didMoveToWindow() override { updateContent(); }

private:
    void updateContent();
    template <class Map>
    static auto lookup(const Map& map, ControlState state) -> std::optional<typename Map::mapped_type>;

    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, std::shared_ptr<const Image>> images_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
};

}  // namespace ui
