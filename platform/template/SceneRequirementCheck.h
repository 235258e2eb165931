#pragma once

#include <string>

namespace ui {

class View;
class ViewController;

// Template use: the first requirement that the controller's class or one of
// its superclasses declares (ClassBuilder::requiredOutlet, requiredPrototype)
// and that the scene just built for it does not meet, as a phrase
// ("needs outlet "beginButton" connected to a Button"); empty when it meets
// them all. `rootView` is the scene's root view, null when it has none.
std::string sceneRequirementProblem(const ViewController& controller, const View* rootView);

}  // namespace ui
