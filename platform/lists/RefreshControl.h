#pragma once

#include <memory>

#include "platform/views/Control.h"

namespace ui {

// Pull to refresh. Given to a scroll view (ScrollView::setRefreshControl) it
// sits in a band kHeight points high just above the top of the content.
// Dragging the content down until its top is at least kPullDistance points
// below its resting place and letting go starts refreshing: value-changed
// (4096) is sent once, the content comes to rest below the band and a
// spinner shows in it until endRefreshing(). Pulls while refreshing send
// nothing.
class RefreshControl : public Control {
public:
    static constexpr double kHeight = 60;
    static constexpr double kPullDistance = 80;

    RefreshControl();
    static std::shared_ptr<RefreshControl> create() { return std::make_shared<RefreshControl>(); }

    bool isRefreshing() const { return refreshing_; }
    // Hides the spinner; the content moves back to its resting place, animated.
    void endRefreshing();
    // Toolkit use: the scroll view starts refreshing when a pull is let go.
    void setRefreshing(bool refreshing);

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    void describe(nlohmann::ordered_json& into) const override;

private:
    bool refreshing_ = false;
};

}  // namespace ui
