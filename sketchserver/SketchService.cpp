/*
 * Carries out the four endpoints: each checks its form, calls the store and builds a JSON reply
 * that starts with "result". The checks throw RequestFailure, so a request that is turned down
 * never reaches a write. Fields are checked for form before ids are looked up, which means a
 * request with both faults gets the 400 and not the 404.
 */
#include "sketchserver/SketchService.h"

#include "sketchserver/Limits.h"
#include "sketchserver/PasswordHash.h"
#include "sketchserver/RequestFailure.h"
#include "sketchserver/TextChecks.h"
#include "sketchserver/parsePoints.h"

namespace sketchserver {

namespace {

// nlohmann reads a list of pairs that begin with a string as an object, here {"result":"Success"}.
// Fields added later follow in order, since ordered_json keeps insertion order.
nlohmann::ordered_json success() { return {{"result", "Success"}}; }

}  // namespace

SketchService::SketchService(SketchStore& store)
    : store_(store), noAccountHash_(PasswordHash::ofRandomPassword()) {}

// A malformed id fails in form.id with 400; a well-formed one that no account has gives 404.
std::int64_t SketchService::knownUser(const FormFields& form) {
    const std::int64_t id = form.id("user_id");
    if (!store_.hasUser(id)) throw RequestFailure(404, "unknown user_id");
    return id;
}

std::int64_t SketchService::knownSketch(const FormFields& form) {
    const std::int64_t id = form.id("sketch_id");
    if (!store_.hasSketch(id)) throw RequestFailure(404, "unknown sketch_id");
    return id;
}

nlohmann::ordered_json SketchService::login(const FormFields& form) {
    // A minimum of 0 lets an empty name or password through to the common 401 below, instead of a
    // 400 of its own.
    const std::string& name = form.text("username", 0, limits::kUserNameBytes);
    const std::string& password = form.text("password", 0, limits::kPasswordBytes);
    // A name that could not be an account's is answered the same as an
    // unknown one, and both take one hash check, as a known name does.
    const auto account = isValidUserName(name) ? store_.findUser(name) : std::nullopt;
    // Must run before account is tested: joining the two into one condition would skip the hash
    // for an unknown name and make that answer quicker.
    const bool verified = PasswordHash::verify(account ? account->passwordHash : noAccountHash_, password);
    if (!account || !verified) throw RequestFailure(401, "wrong username or password");
    auto reply = success();
    reply["user_id"] = account->id;
    return reply;
}

nlohmann::ordered_json SketchService::addSketch(const FormFields& form) {
    const std::string& title = form.text("title", 0, limits::kTitleBytes);
    const std::int64_t owner = knownUser(form);
    auto reply = success();
    reply["sketch_id"] = store_.addSketch(owner, title);
    return reply;
}

nlohmann::ordered_json SketchService::addLine(const FormFields& form) {
    SketchStore::Line line;
    line.color = form.text("color", 1, limits::kColorBytes);
    line.width = form.positiveNumber("width");
    const auto points = parsePoints(form.value("points"));
    if (!points) throw RequestFailure(400, "points must be a JSON array of [x, y] pairs of finite numbers");
    // Stores the parsed value written out again, not the client's text, so getLines can rely on
    // valid JSON when it parses the column.
    line.points = points->dump();
    const std::int64_t author = knownUser(form);
    const std::int64_t sketch = knownSketch(form);
    auto reply = success();
    reply["line_id"] = store_.addLine(sketch, author, line);
    return reply;
}

nlohmann::ordered_json SketchService::getLines(const FormFields& form) {
    // Called for its check alone; the id is not needed here.
    knownUser(form);
    const std::int64_t sketch = knownSketch(form);
    // An explicit array makes a sketch without lines answer [] where a default-made value would
    // answer null.
    auto lines = nlohmann::ordered_json::array();
    for (const auto& line : store_.lines(sketch)) {
        lines.push_back({{"color", line.color},
                         {"width", line.width},
                         {"points", nlohmann::ordered_json::parse(line.points)}});
    }
    auto reply = success();
    reply["lines"] = std::move(lines);
    return reply;
}

}  // namespace sketchserver
