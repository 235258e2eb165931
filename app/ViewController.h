#pragma once

#include <memory>

#include "platform/controllers/ViewController.h"

namespace ui {
class Button;
class ImageView;
class View;
}  // namespace ui

// The start screen: the logo and a round begin button, both centred
// horizontally; where the button leads is up to the template.
class ViewController : public ui::ViewController {
public:
    std::weak_ptr<ui::Button> beginButton;
    std::weak_ptr<ui::ImageView> logoImageView;
    // Part of the template's layout; the code never touches it.
    std::weak_ptr<ui::View> handle;

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
};
