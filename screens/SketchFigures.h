#pragma once

#include <string>

#include "model/Sketch.h"

namespace ui {
class Button;
}

// The texts the sketch screens show for a sketch's numbers.

// "3 artists, 10 lines": the number of artists and of lines, always with
// those words.
std::string statisticsLine(const Sketch& sketch);

// What an upvote button does when tapped: the number in its normal title
// goes up by one (no title counts as 0). Only the button changes; the
// record keeps its upvotes. At the largest count the number stays.
void raiseUpvoteTitle(ui::Button& button);
