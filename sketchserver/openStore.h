#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// Whether the --db argument names a PostgreSQL database: a libpq URI,
// postgresql://… or postgres://….
bool isPostgresAddress(const std::string& database);

// The store the --db argument names: a PostgreSQL database (see
// isPostgresAddress), or a SQLite file (the default place when empty; made
// with its folder when missing, see DatabaseFile). A PostgreSQL database
// that does not answer yet is tried again and again, the wait doubling from
// half a second to eight, each wait said in one line on standard error,
// until it answers or `stopping()` holds. Null, after one line on standard
// error saying why, when it cannot be opened. With `sharesCommits`, writes
// that come together share a transaction (GroupCommit).
std::unique_ptr<SketchStore> openStore(const std::string& database, bool sharesCommits,
                                       const std::function<bool()>& stopping);

}  // namespace sketchserver
