/*
 * Finishes the start screen once its view has loaded: rounds the begin button and centres it and
 * the logo across the view. Both outlets must be connected by then.
 */
#include "app/ViewController.h"

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"

namespace {
constexpr double kBeginButtonCornerRadius = 75;

// Moves `view` so its centre is at x = `x`, keeping its vertical centre.
void centreHorizontally(ui::View& view, double x) { view.setCenter({x, view.center().y}); }
}  // namespace

void ViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto button = beginButton.lock();
    auto logo = logoImageView.lock();
    button->setClipsToBounds(true);
    // The rounding relies on the clipping set above to cut the button's content at the corners.
    button->layer().setCornerRadius(kBeginButtonCornerRadius);
    const double middle = view()->frame().width() / 2;
    centreHorizontally(*logo, middle);
    centreHorizontally(*button, middle);
}

void ViewController::didReceiveMemoryWarning() { ui::ViewController::didReceiveMemoryWarning(); }
