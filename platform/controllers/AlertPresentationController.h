#pragma once

#include <memory>

#include "platform/controllers/PresentationController.h"
#include "platform/core/Color.h"

namespace ui {

class DimmingView;

// Presents an alert: the screen dims and the alert's box shows in the
// middle of the window; both fade in and out. Touches outside the box reach
// nothing; Escape chooses the alert's escape action, if it has one.
class AlertPresentationController : public PresentationController {
public:
    static constexpr double kFadeDuration = 0.2;
    static inline const Color kDimmingColor{0, 0, 0, 0.4};

    using PresentationController::PresentationController;

    Rect frameOfPresentedViewInContainerView() const override;
    void userRequestedDismissal() override;

protected:
    void installViews(View& container, View& presentedView) override;
    void prepareAppearance(View& presentedView) override;
    void finishAppearance(View& presentedView) override;
    void prepareDisappearance(View& presentedView) override;
    double transitionDuration() const override { return kFadeDuration; }
    bool hidesPresentingScreen() const override { return false; }

private:
    void setShown(View& presentedView, bool shown);
    std::shared_ptr<DimmingView> dimmingView_;
};

}  // namespace ui
