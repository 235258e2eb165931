#pragma once

#include <memory>
#include <string>

#include "sketchserver/SketchStore.h"

namespace sketchserver {

// The store the --db argument names: a SQLite file (the default place when
// empty; made with its folder when missing, see DatabaseFile). Null, after
// one line on standard error saying why, when it cannot be opened.
std::unique_ptr<SketchStore> openStore(const std::string& database);

}  // namespace sketchserver
