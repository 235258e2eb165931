#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace ui {

class StoryboardSegueTemplate;
class ViewController;

// One firing of a transition of the template, from a source screen to a
// destination screen. The source prepares it (prepareForSegue), then it is
// performed. A segue class named in the template derives from this one,
// inherits its constructor and registers with the class registry:
//   class ReplacementSegue : public ui::StoryboardSegue {
//   public:
//       using ui::StoryboardSegue::StoryboardSegue;
//       void perform() override;
//   };
//   ui::ClassBuilder<ReplacementSegue>().add();
class StoryboardSegue : public Object {
public:
    StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                    std::shared_ptr<ViewController> destination)
        : identifier_(std::move(identifier)), source_(std::move(source)), destination_(std::move(destination)) {}

    // Empty when the template gives none.
    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<ViewController>& sourceViewController() const { return source_; }
    const std::shared_ptr<ViewController>& destinationViewController() const { return destination_; }

    virtual void perform() = 0;

protected:
    // For the class registry, which makes segues of the classes the template
    // names; the template then hands over the three values.
    StoryboardSegue() = default;

private:
    friend class StoryboardSegueTemplate;
    std::string identifier_;
    std::shared_ptr<ViewController> source_;
    std::shared_ptr<ViewController> destination_;
};

}  // namespace ui
