/*
 * Turns model records into single lines of text by joining their fields with " | " after the
 * record's kind, so tests can compare records as strings.
 */
#include "support/RecordDescription.h"

#include "model/Artist.h"
#include "model/Comment.h"
#include "model/Invite.h"
#include "model/Sketch.h"

namespace test {

std::string describe(const Sketch& s) {
    std::string text = "Sketch " + s.title + " | " + s.url + " | " + std::to_string(s.lines) + " | " +
                       std::to_string(s.upvotes) + " | comments:";
    // Comments and artists keep their stored order, so two sketches differing only in that order
    // give different lines.
    for (const auto& c : s.comments) text += " [" + c->username + ": " + c->text + "]";
    text += " | artists:";
    for (const auto& a : s.artists) text += " " + a;
    if (s.id) text += " | id " + std::to_string(*s.id);
    // Only the presence of an image is told, not its contents; without one the part is left out.
    if (s.image.get()) text += " | image";
    return text;
}
std::string describe(const Artist& a) {
    return "Artist " + a.username + " | " + a.firstname + " | " + a.lastname + " | " + a.iconUrl +
           (a.icon.get() ? " | icon" : "");
}
std::string describe(const Comment& c) { return "Comment " + c.username + " | " + c.text; }
std::string describe(const Invite& i) {
    return "Invite " + i.username + " | " + i.firstname + " | " + i.lastname + " | " + i.previewUrl +
           (i.preview.get() ? " | preview" : "");
}

}  // namespace test
