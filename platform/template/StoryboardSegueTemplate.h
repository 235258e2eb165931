#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace ui {

class Storyboard;
class StoryboardSegue;
class ViewController;

enum class SegueKind { Show, Present, Popover, Custom };

// A transition of the template whose source is one screen. Performing it
// makes the destination screen from the template and a segue of the kind
// (or of the named class, for a custom one); a popover's destination is
// anchored on the sender (a bar button item or a view). The source then
// prepares the segue and it is performed. A button or bar button item the
// template attaches it to performs it when tapped (action "perform:").
class StoryboardSegueTemplate : public Object {
public:
    StoryboardSegueTemplate(std::string identifier, SegueKind kind, std::string className, std::string destinationScene,
                            const std::shared_ptr<Storyboard>& storyboard, const std::shared_ptr<ViewController>& source);

    const std::string& identifier() const { return identifier_; }
    // The id of the scene it leads to.
    const std::string& destinationScene() const { return destinationScene_; }

    // `sender` is what was tapped, or what the code passes.
    void perform(const std::shared_ptr<Object>& sender);

    // The segue this template makes for `source` and `destination`; null
    // when a custom class is not a registered segue class.
    std::shared_ptr<StoryboardSegue> makeSegue(const std::shared_ptr<ViewController>& source,
                                               const std::shared_ptr<ViewController>& destination) const;

private:
    std::string identifier_;
    SegueKind kind_;
    std::string className_;
    std::string destinationScene_;
    std::weak_ptr<Storyboard> storyboard_;
    std::weak_ptr<ViewController> source_;
};

}  // namespace ui
