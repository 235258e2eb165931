#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ui {

class CellScrollView;
class ReusableCell;
class View;
class ViewController;

// A new controller of the class the template's scene `sceneId` makes, its
// views not loaded; null when the template has no such scene.
using SceneControllerMaker = std::function<std::shared_ptr<ViewController>(const std::string& sceneId)>;

// The cell the template's load made from the prototype `reuseIdentifier` of
// `cells` to check it; null when `cells` has no such prototype.
using PrototypeCellFinder =
    std::function<std::shared_ptr<ReusableCell>(const CellScrollView& cells, const std::string& reuseIdentifier)>;

// Template use: the first requirement that the controller's class or one of
// its superclasses declares (ClassBuilder::requiredOutlet, requiredPrototype,
// requiredScene, requiredSegue) and that the scene just built for it does
// not meet, as a phrase ("needs outlet "beginButton" connected to a Button");
// empty when it meets them all. `rootView` is the scene's root view, null
// when it has none; `sceneIdsByIdentifier` and `controllerOfScene` tell what
// the template's scenes are; `cellOfPrototype` gives the cells in which a
// required prototype's parts are looked for.
std::string sceneRequirementProblem(const ViewController& controller, const View* rootView,
                                    const std::map<std::string, std::string>& sceneIdsByIdentifier,
                                    const SceneControllerMaker& controllerOfScene,
                                    const PrototypeCellFinder& cellOfPrototype);

}  // namespace ui
