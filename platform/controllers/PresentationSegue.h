#pragma once

#include "platform/controllers/StoryboardSegue.h"

namespace ui {

// The template's "present" and "popover" segues: the source presents the
// destination, animated, in the destination's presentation style.
class PresentationSegue : public StoryboardSegue {
public:
    using StoryboardSegue::StoryboardSegue;
    void perform() override;
};

}  // namespace ui
