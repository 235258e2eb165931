#include "app/ViewController.h"

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"

namespace {
constexpr double kBeginButtonCornerRadius = 75;
}  // namespace

void ViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The template keeps the logo and the button centred on any width.
    auto button = beginButton.lock();
    button->setClipsToBounds(true);
    button->layer().setCornerRadius(kBeginButtonCornerRadius);
}

void ViewController::didReceiveMemoryWarning() { ui::ViewController::didReceiveMemoryWarning(); }
