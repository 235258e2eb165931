/*
 * Performs the transition by swapping the destination for the source in a copy of the stack's
 * screens, then handing that copy back.
 */
#include "app/ReplacementSegue.h"

#include <algorithm>

#include "platform/controllers/NavigationController.h"

void ReplacementSegue::perform() {
    const auto& source = sourceViewController();
    auto navigation = source->navigationController();
    auto controllers = navigation->viewControllers();
    std::replace(controllers.begin(), controllers.end(), source, destinationViewController());
    navigation->setViewControllers(std::move(controllers), true);
}
