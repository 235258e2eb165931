#pragma once

#include "platform/controllers/StoryboardSegue.h"

// A navigation transition that puts the destination screen in the source
// screen's place in the navigation stack, animated: going back from the
// destination skips the source. The source must be a screen of the stack.
class ReplacementSegue : public ui::StoryboardSegue {
public:
    using ui::StoryboardSegue::StoryboardSegue;
    void perform() override;
};
