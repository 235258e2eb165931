/*
 * Pushes the destination when the source has a navigation controller, and otherwise has the source
 * present it.
 */
#include "platform/ShowSegue.h"

#include "platform/NavigationController.h"

namespace ui {

void ShowSegue::perform() {
    if (auto navigation = sourceViewController()->navigationController())
        navigation->pushViewController(destinationViewController(), true);
    else
        sourceViewController()->presentViewController(destinationViewController(), true);
}

}  // namespace ui
