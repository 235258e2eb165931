#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace sketchserver {

// The rows one statement answered, read by row and column.
class PgResult {
public:
    explicit PgResult(pg_result* result);
    ~PgResult();
    PgResult(PgResult&& other) noexcept;
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;

    int rows() const;
    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    std::size_t textSize(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    std::optional<std::int64_t> optionalInteger(int row, int column) const;
    double real(int row, int column) const;
    // The first column of the first row as an integer; throws without a row.
    std::int64_t singleInteger() const;

private:
    pg_result* result_;
};

// A statement parameter: text, or SQL NULL.
using PgValue = std::optional<std::string>;

// One connection to a PostgreSQL database through libpq. Every value goes
// as a bound parameter ($1, $2, …), never inside the SQL. A connection that
// cannot be made or that breaks throws StoreUnavailable; a deadlock or a
// serialization failure throws PgRetry; any other error std::runtime_error.
class PgConnection {
public:
    // `uri`: any libpq connection string or URI.
    explicit PgConnection(const std::string& uri);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PgResult execute(const std::string& sql, const std::vector<PgValue>& parameters = {});
    // Several statements at once, without parameters (the schema).
    void executeScript(const std::string& sql);
    // The connection is lost: it may not be lent again.
    bool isBroken() const;
    // How many statements this connection has carried out.
    std::size_t statementsDone() const { return statementsDone_; }

private:
    PgResult checked(pg_result* result);

    pg_conn* connection_;
    std::size_t statementsDone_ = 0;
};

// The database asked for the transaction to be run again (a deadlock or a
// serialization failure).
struct PgRetry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text form of a parameter.
inline PgValue pgValue(std::int64_t value) { return std::to_string(value); }
PgValue pgValue(double value);
inline PgValue pgValue(const std::string& value) { return value; }

}  // namespace sketchserver
