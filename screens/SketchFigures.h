#pragma once

#include <memory>
#include <string>

#include "model/Sketch.h"

namespace ui {
class Object;
}

// The texts the sketch screens show for a sketch's numbers.

// "3 artists, 10 lines": the number of artists and of lines, always with
// those words.
std::string statisticsLine(const Sketch& sketch);

// What the sketch screens' "upvote:" does with the tapped button: the number
// in its normal title goes up by one (no title counts as 0). Only the button
// changes; the record keeps its upvotes. At the largest count the number
// stays. A sender that is not a button changes nothing.
void raiseUpvoteTitle(const std::shared_ptr<ui::Object>& sender);

// What the sketch screens' "upvote:" does for `sketch` (null: a row whose
// record is not known): the social source takes the upvote, and the tapped
// button shows the count it answers, or, when it keeps no count (the sample
// data) or there is no sketch, raiseUpvoteTitle raises the button's own.
void upvoteSketch(const std::shared_ptr<Sketch>& sketch, const std::shared_ptr<ui::Object>& sender);
