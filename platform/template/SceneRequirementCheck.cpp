/*
 * Finds the first declared requirement that a freshly built scene does not meet and words it as a
 * phrase. Classes are taken in the order the registry's lineage gives, and within a class outlets
 * come before prototypes, scenes and segues. The helpers answer with an empty string when a
 * requirement is met, and the first other answer ends the search. Controllers and cells to test
 * come through the two callbacks, so nothing here reads the template itself.
 */
#include "platform/template/SceneRequirementCheck.h"

#include <algorithm>

#include "platform/controllers/ViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/lists/CellScrollView.h"
#include "platform/lists/ReusableCell.h"
#include "platform/template/StoryboardSegueTemplate.h"

namespace ui {

namespace {
// "a Button", "an ImageView".
std::string withArticle(const std::string& className) {
    // An empty name is tested first because front() needs a character; it takes "a". Only capital
    // vowels count.
    const bool vowel = !className.empty() && std::string("AEIOU").find(className.front()) != std::string::npos;
    return (vowel ? "an " : "a ") + className;
}

// The prototype is looked for in the root view, where the controller's code
// dequeues it; the parts are looked for in the cell the load made from it.
std::string prototypeProblem(const PrototypeRequirement& prototype, const View* rootView,
                             const PrototypeCellFinder& cellOfPrototype) {
    // A null root view and one that is not a CellScrollView both leave `cells` null, so either is
    // reported as a missing prototype.
    const auto* cells = dynamic_cast<const CellScrollView*>(rootView);
    auto cell = cells ? cellOfPrototype(*cells, prototype.reuseIdentifier) : nullptr;
    if (!cell) return "needs a prototype \"" + prototype.reuseIdentifier + "\" in its root view";
    for (const auto& part : prototype.parts) {
        auto view = cell->viewWithTag(part.tag);
        if (!view || !part.fits(*view))
            return "needs prototype \"" + prototype.reuseIdentifier + "\" to hold " + withArticle(part.className) +
                   " tagged " + std::to_string(part.tag);
    }
    return "";
}

// Whether the scene `sceneId` makes a controller of the class referred to.
bool sceneFits(const ControllerReference& reference, const std::string& sceneId,
               const SceneControllerMaker& controllerOfScene) {
    // The controller is made only for this test and let go on return.
    auto controller = controllerOfScene(sceneId);
    return controller && reference.fits(*controller);
}

std::string sceneProblem(const ControllerReference& scene,
                         const std::map<std::string, std::string>& sceneIdsByIdentifier,
                         const SceneControllerMaker& controllerOfScene) {
    auto found = sceneIdsByIdentifier.find(scene.identifier);
    // An unknown identifier and a scene of the wrong class end in the same phrase, which names
    // both the identifier and the class wanted.
    if (found != sceneIdsByIdentifier.end() && sceneFits(scene, found->second, controllerOfScene)) return "";
    return "needs a scene with identifier \"" + scene.identifier + "\" that is " + withArticle(scene.className);
}

// The segue looked at is the one performSegueWithIdentifier would perform:
// the first of the scene's segues with the identifier.
std::string segueProblem(const ControllerReference& segue, const ViewController& controller,
                         const SceneControllerMaker& controllerOfScene) {
    const auto& segues = controller.segueTemplates();
    auto found = std::find_if(segues.begin(), segues.end(),
                              [&](const auto& made) { return made->identifier() == segue.identifier; });
    // Only the first match counts: a later segue with the same identifier and a fitting
    // destination does not meet the requirement.
    if (found != segues.end() && sceneFits(segue, (*found)->destinationScene(), controllerOfScene)) return "";
    return "needs a segue \"" + segue.identifier + "\" to " + withArticle(segue.className);
}
}  // namespace

std::string sceneRequirementProblem(const ViewController& controller, const View* rootView,
                                    const std::map<std::string, std::string>& sceneIdsByIdentifier,
                                    const SceneControllerMaker& controllerOfScene,
                                    const PrototypeCellFinder& cellOfPrototype) {
    // Returning from inside the loops means one problem is reported at a time, even when several
    // requirements are unmet.
    for (const ClassInfo* info : ClassRegistry::shared().lineage(controller)) {
        for (const auto& outlet : info->requiredOutlets)
            if (!outlet.isConnected(controller))
                return "needs outlet \"" + outlet.name + "\" connected to " + withArticle(outlet.className);
        for (const auto& prototype : info->requiredPrototypes)
            if (auto problem = prototypeProblem(prototype, rootView, cellOfPrototype); !problem.empty())
                return problem;
        for (const auto& scene : info->requiredScenes)
            if (auto problem = sceneProblem(scene, sceneIdsByIdentifier, controllerOfScene); !problem.empty())
                return problem;
        for (const auto& segue : info->requiredSegues)
            if (auto problem = segueProblem(segue, controller, controllerOfScene); !problem.empty()) return problem;
    }
    return "";
}

}  // namespace ui
