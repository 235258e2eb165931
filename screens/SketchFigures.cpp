/*
 * Builds the statistics text and carries an upvote from the tapped button to the social source and
 * back. upvoteSketch falls back on raiseUpvoteTitle when there is no sketch or the source answers
 * no count.
 */
#include "screens/SketchFigures.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/views/Button.h"
#include "screens/SocialSource.h"

std::string statisticsLine(const Sketch& sketch) {
    return std::to_string(sketch.artistCount()) + " artists, " + std::to_string(sketch.lines) + " lines";
}

void raiseUpvoteTitle(const std::shared_ptr<ui::Object>& sender) {
    auto button = std::dynamic_pointer_cast<ui::Button>(sender);
    if (!button) return;
    std::int64_t count = 0;
    if (const auto title = button->titleForState(ui::ControlStateFlag::Normal)) {
        // The title is only ever a count this screen wrote; anything else counts as 0.
        const char* end = title->data() + title->size();
        // The whole title must parse: "12" becomes 13, while "12a", an empty title or a number too
        // large for the type starts from 0 and becomes 1.
        if (auto [ptr, error] = std::from_chars(title->data(), end, count); error != std::errc() || ptr != end)
            count = 0;
    }
    if (count < std::numeric_limits<std::int64_t>::max()) ++count;
    button->setTitle(std::to_string(count), ui::ControlStateFlag::Normal);
}

void upvoteSketch(const std::shared_ptr<Sketch>& sketch, const std::shared_ptr<ui::Object>& sender) {
    if (!sketch) return raiseUpvoteTitle(sender);
    // The closure holds sketch and sender, so both live until the answer arrives.
    SocialSource::current()->upvote(sketch, [sketch, sender](std::optional<std::int64_t> upvotes) {
        if (!upvotes) return raiseUpvoteTitle(sender);
        sketch->upvotes = *upvotes;
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sender))
            button->setTitle(std::to_string(*upvotes), ui::ControlStateFlag::Normal);
    });
}
