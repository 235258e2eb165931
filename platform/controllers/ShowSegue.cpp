/*
 * Pushes the destination when the source sits in a navigation stack, and otherwise presents it;
 * both ways are animated.
 */
#include "platform/controllers/ShowSegue.h"

#include "platform/controllers/NavigationController.h"

namespace ui {

void ShowSegue::perform() {
    if (auto navigation = sourceViewController()->navigationController())
        navigation->pushViewController(destinationViewController(), true);
    else
        sourceViewController()->presentViewController(destinationViewController(), true);
}

}  // namespace ui
