/*
 * Has the source controller present the destination, without looking for a navigation stack.
 */
#include "platform/PresentationSegue.h"

#include "platform/ViewController.h"

namespace ui {

void PresentationSegue::perform() { sourceViewController()->presentViewController(destinationViewController(), true); }

}  // namespace ui
