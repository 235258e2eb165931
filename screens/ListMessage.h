#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/views/Label.h"

// The sentence a list screen shows above its rows when it has no records to
// show, or could not read them ("No sketches yet…", "The sketch server does
// not answer…"), as the header of its first section.

// The header's height: absent without a sentence, so the table's own
// header height holds.
std::optional<double> listMessageHeight(const std::optional<std::string>& message);
// A new header label for the sentence: centred, dark grey, wrapping; null
// without a sentence.
std::shared_ptr<ui::Label> makeListMessageLabel(const std::optional<std::string>& message);
