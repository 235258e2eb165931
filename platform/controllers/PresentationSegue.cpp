/*
 * Presents the destination from the source, always animated, leaving the style to the destination.
 */
#include "platform/controllers/PresentationSegue.h"

#include "platform/controllers/ViewController.h"

namespace ui {

void PresentationSegue::perform() { sourceViewController()->presentViewController(destinationViewController(), true); }

}  // namespace ui
