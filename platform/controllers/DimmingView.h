#pragma once

#include <functional>
#include <memory>

#include "platform/views/View.h"

namespace ui {

// Lies over the screen beneath a presentation and takes every touch that
// misses the presented content, so none reaches the screen beneath. A
// touch-down runs the tap handler, if there is one.
class DimmingView : public View {
public:
    using View::View;
    static std::shared_ptr<DimmingView> create(const Rect& frame) { return std::make_shared<DimmingView>(frame); }

    void setTapHandler(std::function<void()> handler) { tapHandler_ = std::move(handler); }

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet&, const Event*) override {}
    void touchesEnded(const TouchSet&, const Event*) override {}
    void touchesCancelled(const TouchSet&, const Event*) override {}

private:
    std::function<void()> tapHandler_;
};

}  // namespace ui
