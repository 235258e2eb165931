#pragma once

#include <filesystem>
#include <string>

namespace test {

// The store a test's sketch server keeps its data in. Tests name a database
// by a file path in a scratch folder; with TENLINES_TEST_POSTGRES set to the
// libpq URI of a PostgreSQL maintenance database (scripts/postgres-cluster
// prints one), each such path stands for a PostgreSQL database of its own
// instead, and the whole server suite runs against PostgreSQL.
//
//   SketchServerProcess server(scratch.path() / "x.db");  // takes this itself
//   runServer({"--db", serverDatabase(scratch.path() / "x.db")});

// Whether TENLINES_TEST_POSTGRES is set (and not empty).
bool testingPostgres();

// What `--db` is given for `path`: the path itself; under PostgreSQL the URI
// of the database "t_" + a hash of the path, created empty the first time it
// is asked for within a test, and dropped when that test ends. Throws
// std::runtime_error when the cluster cannot be reached.
std::string serverDatabase(const std::filesystem::path& path);

// Restarts the PostgreSQL cluster of TENLINES_TEST_POSTGRES (its host is
// the folder of scripts/postgres-cluster), cutting off every session, and
// waits until it takes connections again. Throws std::runtime_error when it
// cannot.
void restartPostgres();

// The connection URI `uri` (a libpq URI or key=value string) with its
// database replaced by `name`, as a URI.
std::string postgresUriFor(const std::string& uri, const std::string& name);

}  // namespace test
