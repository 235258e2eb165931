#pragma once

#include <istream>
#include <string>

#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// Adds the account `name` (already checked by isValidUserName) with the
// password read as one line from `input`, without its newline. The password
// is never shown. Answers the exit status: 0 when added, 1 when the password
// is empty, too long or not UTF-8, or the name is taken (one line on
// standard error).
int runAddUser(SketchStore& store, const std::string& name, std::istream& input);

}  // namespace sketchserver
