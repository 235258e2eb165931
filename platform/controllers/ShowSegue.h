#pragma once

#include "platform/controllers/StoryboardSegue.h"

namespace ui {

// The template's "show" segue: pushes the destination onto the source's
// navigation stack, animated, or presents it when the source is not in one.
class ShowSegue : public StoryboardSegue {
public:
    using StoryboardSegue::StoryboardSegue;
    void perform() override;
};

}  // namespace ui
