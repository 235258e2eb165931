/*
 * Carries out a storyboard segue. Each perform builds a new destination screen from the template,
 * joins it to the source through makeSegue, sets up the popover if the kind asks for one, lets the
 * source prepare, and then starts the transition.
 */
#include "platform/template/StoryboardSegueTemplate.h"

#include "platform/controllers/PopoverPresentationController.h"
#include "platform/controllers/PresentationSegue.h"
#include "platform/controllers/ShowSegue.h"
#include "platform/controllers/ViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/View.h"

namespace ui {

StoryboardSegueTemplate::StoryboardSegueTemplate(std::string identifier, SegueKind kind, std::string className,
                                                 std::string destinationScene,
                                                 const std::shared_ptr<Storyboard>& storyboard,
                                                 const std::shared_ptr<ViewController>& source)
    : identifier_(std::move(identifier)),
      kind_(kind),
      className_(std::move(className)),
      destinationScene_(std::move(destinationScene)),
      storyboard_(storyboard),
      source_(source) {}

std::shared_ptr<StoryboardSegue> StoryboardSegueTemplate::makeSegue(const std::shared_ptr<ViewController>& source,
                                                                    const std::shared_ptr<ViewController>& destination) const {
    // Present and popover share one segue class; what sets a popover apart is the style and anchor
    // that perform puts on the destination.
    switch (kind_) {
    case SegueKind::Show: return std::make_shared<ShowSegue>(identifier_, source, destination);
    case SegueKind::Present:
    case SegueKind::Popover: return std::make_shared<PresentationSegue>(identifier_, source, destination);
    case SegueKind::Custom: break;
    }
    // The registry creates the object from its class name alone, so the identifier and both
    // screens are filled in afterwards. The cast gives null for a class that is not a segue.
    auto segue = std::dynamic_pointer_cast<StoryboardSegue>(ClassRegistry::shared().create(className_));
    if (!segue) return nullptr;
    segue->identifier_ = identifier_;
    segue->source_ = source;
    segue->destination_ = destination;
    return segue;
}

void StoryboardSegueTemplate::perform(const std::shared_ptr<Object>& sender) {
    auto source = source_.lock();
    auto storyboard = storyboard_.lock();
    // Both are held weakly, so once the screen or the storyboard is gone a tap does nothing. The
    // locked pointers keep both alive until this call returns.
    if (!source || !storyboard) return;
    auto destination = storyboard->instantiateViewControllerForScene(destinationScene_);
    // The template was checked when it loaded, so both exist.
    auto segue = destination ? makeSegue(source, destination) : nullptr;
    if (!segue) return;
    if (kind_ == SegueKind::Popover) {
        destination->setModalPresentationStyle(ModalPresentationStyle::Popover);
        auto popover = destination->popoverPresentationController();
        if (auto item = std::dynamic_pointer_cast<BarButtonItem>(sender)) popover->setBarButtonItem(item);
        else if (auto view = std::dynamic_pointer_cast<View>(sender)) popover->setSourceView(view);
    }
    // Preparing comes after the popover setup and before the transition, so the source can still
    // change the destination or its anchor.
    source->prepareForSegue(*segue, sender);
    segue->perform();
}

}  // namespace ui
