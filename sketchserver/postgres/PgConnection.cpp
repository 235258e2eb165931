/*
 * Wraps libpq so that the rest of the store sees owned results and three kinds of exception.
 * execute and executeScript both hand libpq's raw result to checked, which takes ownership at
 * once, counts a success, and turns any failure into StoreUnavailable, PgRetry or a plain
 * runtime_error. Values travel as text in both directions: pgValue writes numbers out, and
 * PgResult parses them back on each read.
 */
#include "sketchserver/postgres/PgConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

namespace {

// The SQLSTATE classes and codes that mean the database is away for now:
// connection exceptions (08), an administrator's shutdown or a server
// starting or stopping (57P01 to 57P03), too many connections (53300).
bool meansUnavailable(const char* state) {
    // A failure may carry no SQLSTATE; checked then relies on the connection's own status.
    if (!state) return false;
    return std::strncmp(state, "08", 2) == 0 || std::strcmp(state, "57P01") == 0 || std::strcmp(state, "57P02") == 0 ||
           std::strcmp(state, "57P03") == 0 || std::strcmp(state, "53300") == 0;
}

// A serialization failure (40001) or a deadlock (40P01): the transaction may
// simply be run again.
bool meansRetry(const char* state) {
    return state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

// Keeps error output to one line: "ERROR: x\nDETAIL: y" becomes "ERROR: x". Without a newline find
// gives npos and substr keeps the whole text.
std::string firstLine(const char* message) {
    std::string text = message ? message : "";
    text = text.substr(0, text.find('\n'));
    return text.empty() ? "no reason given" : text;
}

}  // namespace

PgResult::PgResult(pg_result* result) : result_(result) {}

PgResult::~PgResult() {
    if (result_) PQclear(result_);
}

// The source is emptied so that only one of the two destructors clears the result.
PgResult::PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }

int PgResult::rows() const { return PQntuples(result_); }

bool PgResult::isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

// SQL NULL reads as an empty string here, so a caller that must tell them apart asks isNull first.
std::string PgResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::size_t PgResult::textSize(int row, int column) const {
    return static_cast<std::size_t>(PQgetlength(result_, row, column));
}

std::int64_t PgResult::integer(int row, int column) const {
    const char* value = PQgetvalue(result_, row, column);
    const char* end = value + PQgetlength(result_, row, column);
    std::int64_t number = 0;
    // The whole field must be consumed: "12" gives 12, while "12.5" stops at the point and throws.
    // An empty text, which is how NULL reads, throws too.
    const auto [stop, error] = std::from_chars(value, end, number);
    if (error != std::errc() || stop != end) throw std::runtime_error("the database answered a number that is not one");
    return number;
}

std::optional<std::int64_t> PgResult::optionalInteger(int row, int column) const {
    // Asked first, because integer would throw on a NULL.
    if (isNull(row, column)) return std::nullopt;
    return integer(row, column);
}

double PgResult::real(int row, int column) const {
    const char* value = PQgetvalue(result_, row, column);
    const char* end = value + PQgetlength(result_, row, column);
    double number = 0;
    const auto [stop, error] = std::from_chars(value, end, number);
    if (error != std::errc() || stop != end) throw std::runtime_error("the database answered a number that is not one");
    return number;
}

std::int64_t PgResult::singleInteger() const {
    if (rows() < 1) throw std::runtime_error("the database answered no row");
    return integer(0, 0);
}

PgValue pgValue(double value) {
    // Ample room for the shortest form of any double, so the error code of to_chars needs no
    // check.
    char text[64];
    // The shortest text that reads back as the same double.
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

PgConnection::PgConnection(const std::string& uri) : connection_(PQconnectdb(uri.c_str())) {
    if (!connection_) throw StoreUnavailable("out of memory for a database connection");
    if (PQstatus(connection_) != CONNECTION_OK) {
        // Copied before PQfinish frees the connection and its message. The destructor does not run
        // when a constructor throws, so the connection must be finished here.
        const std::string reason = firstLine(PQerrorMessage(connection_));
        PQfinish(connection_);
        throw StoreUnavailable(reason);
    }
    // Notices ("already exists, skipping") are no news: errors come as results.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { PQfinish(connection_); }

bool PgConnection::isBroken() const { return PQstatus(connection_) != CONNECTION_OK; }

PgResult PgConnection::checked(pg_result* raw) {
    // Owned before anything can throw, so every path clears it; raw stays readable as long as
    // result lives.
    PgResult result(raw);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        ++statementsDone_;
        return result;
    }
    const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
    const std::string reason = firstLine(raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection_));
    // The order matters: a lost connection counts as unavailable whatever the state says, so
    // PgRetry is thrown only while the connection still works. On a live one 40P01 gives PgRetry
    // and 23505 (a unique violation) a runtime_error.
    if (isBroken() || meansUnavailable(state)) throw StoreUnavailable(reason);
    if (meansRetry(state)) throw PgRetry(reason);
    throw std::runtime_error(reason);
}

PgResult PgConnection::execute(const std::string& sql, const std::vector<PgValue>& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    // These pointers borrow from parameters, which outlive the blocking call below. A null pointer
    // is sent as SQL NULL.
    for (const auto& parameter : parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
    // Null types let the server infer each parameter's type; the last 0 asks for results as text,
    // which PgResult's parsing needs.
    return checked(PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                nullptr, nullptr, 0));
}

// PQexec answers only the last statement's result, so a whole script adds one to statementsDone_.
void PgConnection::executeScript(const std::string& sql) { checked(PQexec(connection_, sql.c_str())); }

}  // namespace sketchserver
