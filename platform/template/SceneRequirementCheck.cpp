#include "platform/template/SceneRequirementCheck.h"

#include "platform/controllers/ViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/lists/CellScrollView.h"
#include "platform/lists/ReusableCell.h"

namespace ui {

namespace {
// "a Button", "an ImageView".
std::string withArticle(const std::string& className) {
    const bool vowel = !className.empty() && std::string("AEIOU").find(className.front()) != std::string::npos;
    return (vowel ? "an " : "a ") + className;
}

// The prototype is looked for in the root view, where the controller's code
// dequeues it; one cell is made from it to look for the parts.
std::string prototypeProblem(const PrototypeRequirement& prototype, const View* rootView) {
    const auto* cells = dynamic_cast<const CellScrollView*>(rootView);
    auto cell = cells ? cells->makeCellFromPrototype(prototype.reuseIdentifier) : nullptr;
    if (!cell) return "needs a prototype \"" + prototype.reuseIdentifier + "\" in its root view";
    for (const auto& part : prototype.parts) {
        auto view = cell->viewWithTag(part.tag);
        if (!view || !part.fits(*view))
            return "needs prototype \"" + prototype.reuseIdentifier + "\" to hold " + withArticle(part.className) +
                   " tagged " + std::to_string(part.tag);
    }
    return "";
}
}  // namespace

std::string sceneRequirementProblem(const ViewController& controller, const View* rootView) {
    for (const ClassInfo* info : ClassRegistry::shared().lineage(controller)) {
        for (const auto& outlet : info->requiredOutlets)
            if (!outlet.isConnected(controller))
                return "needs outlet \"" + outlet.name + "\" connected to " + withArticle(outlet.className);
        for (const auto& prototype : info->requiredPrototypes)
            if (auto problem = prototypeProblem(prototype, rootView); !problem.empty()) return problem;
    }
    return "";
}

}  // namespace ui
