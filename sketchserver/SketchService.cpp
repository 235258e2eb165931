/*
 * Checks form requests, calls the store and writes the JSON replies. A refusal is thrown as a
 * RequestFailure with its HTTP status, so code after a check can rely on it. login starts the
 * session whose cookie later requests bring back, and sessions_ turns that into the acting user.
 * addLine stores points as checked JSON text, which getLines copies into its reply unparsed, so
 * the two must change together.
 */
#include "sketchserver/SketchService.h"

#include <nlohmann/json.hpp>

#include "sketchserver/Limits.h"
#include "sketchserver/PasswordHash.h"
#include "sketchserver/RequestFailure.h"
#include "sketchserver/SessionToken.h"
#include "sketchserver/TextChecks.h"
#include "sketchserver/parsePoints.h"
#include "sketchserver/unixSeconds.h"

namespace sketchserver {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

SketchService::SketchService(SketchStore& store)
    : store_(store), sessions_(store), noAccountHash_(PasswordHash::ofRandomPassword()) {}

std::int64_t SketchService::knownUser(const FormFields& form) {
    const std::int64_t id = form.id("user_id");
    if (!store_.hasUser(id)) throw RequestFailure(404, "unknown user_id");
    return id;
}

ServiceReply SketchService::login(const ServiceRequest& request) {
    const std::string& name = request.form.text("username", 0, limits::kUserNameBytes);
    const std::string& password = request.form.text("password", 0, limits::kPasswordBytes);
    const auto now = LoginThrottle::Clock::now();
    // A wait from take() ends the login with 429 even if the password is right. The result of the
    // hash check is dropped; it runs for the time it takes.
    if (const auto wait = throttle_.take(name, request.clientAddress, now)) {
        PasswordHash::verify(noAccountHash_, password);
        throw RequestFailure(429, "too many failed logins; try again in " + std::to_string(*wait) + " s", wait);
    }
    // A name that could not be an account's is answered the same as an
    // unknown one, and both take one hash check, as a known name does.
    const auto account = isValidUserName(name) ? store_.findUser(name) : std::nullopt;
    // Verifying comes before the account test, so the slow step runs whether or not the name is
    // known. The account must still be tested: a match against noAccountHash_ logs nobody in.
    const bool verified = PasswordHash::verify(account ? account->passwordHash : noAccountHash_, password);
    if (!account || !verified) throw RequestFailure(401, "wrong username or password");
    throttle_.succeeded(name, request.clientAddress, now);

    const std::string token = SessionToken::make();
    const auto lifetime = limits::kSessionLifetime.count();
    const std::int64_t startedAt = unixSeconds();
    // The store gets only the token's hash; the token itself leaves in the cookie. One clock
    // reading gives both the start and the expiry, and the cookie gets the same lifetime.
    store_.addSession(SessionToken::hash(token), account->id, startedAt + lifetime, startedAt,
                      limits::kSessionsPerUser);
    auto reply = ServiceReply::success({{"user_id", account->id}});
    reply.headers.emplace_back("Set-Cookie", SessionToken::setCookie(token, lifetime));
    return reply;
}

ServiceReply SketchService::addSketch(const ServiceRequest& request) {
    const std::int64_t owner = sessions_.ownUser(request);
    const std::string& title = request.form.text("title", 0, limits::kTitleBytes);
    // A missing field makes the sketch public; an explicit 0 makes it private.
    const bool isPublic = request.form.optionalWhole("public", 0, 1).value_or(1) == 1;
    return ServiceReply::success({{"sketch_id", store_.addSketch(owner, title, isPublic)}});
}

ServiceReply SketchService::addLine(const ServiceRequest& request) {
    const std::int64_t author = sessions_.ownUser(request);
    const FormFields& form = request.form;
    SketchStore::Line line;
    line.color = form.text("color", 1, limits::kColorBytes);
    line.width = form.positiveNumber("width");
    const auto points = parsePoints(form.value("points"));
    if (!points) throw RequestFailure(400, "points must be a JSON array of [x, y] pairs of finite numbers");
    if (points->size() > limits::kPointsPerLine)
        throw RequestFailure(400, "a line holds at most " + std::to_string(limits::kPointsPerLine) + " points");
    // Keeps the parsed array written out again, not the client's own text, because getLines
    // splices it into a reply as it stands.
    line.points = points->dump();
    line.pointCount = static_cast<std::int64_t>(points->size());
    const std::int64_t sketch = sessions_.visibleSketch(form, author);
    const auto turn = form.optionalWhole("turn_id", 1, INT64_MAX);
    if (turn && !store_.isTurnOf(*turn, sketch, author))
        throw RequestFailure(400, "turn_id is not a turn of this user on this sketch");
    // The limits are tested inside the store's write, so two lines arriving together cannot both
    // take the last place.
    const auto added = store_.addLine(sketch, author, turn, line, limits::kLinesPerSketch, limits::kPointsPerSketch);
    if (const auto* full = std::get_if<SketchStore::SketchFull>(&added)) {
        throw RequestFailure(
            409, *full == SketchStore::SketchFull::Lines
                     ? "the sketch holds " + std::to_string(limits::kLinesPerSketch) + " lines, as many as a sketch may"
                     : "the sketch would hold more than " + std::to_string(limits::kPointsPerSketch) + " points");
    }
    return ServiceReply::success({{"line_id", std::get<std::int64_t>(added)}});
}

ServiceReply SketchService::getLines(const ServiceRequest& request) {
    const FormFields& form = request.form;
    const auto afterId = form.optionalWhole("after_id", 0, INT64_MAX).value_or(0);
    const auto limit = form.optionalWhole("limit", 1, limits::kMaxPageLines).value_or(limits::kPageLines);
    // Called for its 404 alone: what may be seen goes by the session's user, not by user_id.
    knownUser(form);
    const std::int64_t sketch = sessions_.visibleSketch(form, sessions_.user(request));
    const auto page = store_.lines(sketch, afterId, limit, limits::kPageBytes);

    // Written out as text: the points are stored as the JSON they are
    // served as, so a page is never built up as a tree.
    std::string body = R"({"result":"Success","lines":[)";
    for (const auto& line : page.records) {
        // Compares addresses, so the loop variable must stay a reference; with a copy, the first
        // line would get a comma too.
        if (&line != &page.records.front()) body += ',';
        body.append(R"({"id":)").append(std::to_string(line.id));
        body.append(R"(,"author_id":)").append(std::to_string(line.author));
        body.append(R"(,"turn_id":)").append(line.turn ? std::to_string(*line.turn) : "null");
        body.append(R"(,"color":)").append(Json(line.color).dump());
        // dump() keeps the value exact, where std::to_string would cut 0.0000001 to 0.000000.
        body.append(R"(,"width":)").append(Json(line.width).dump());
        body.append(R"(,"points":)").append(line.points).append("}");
    }
    body += page.more ? R"(],"more":true})" : R"(],"more":false})";
    return ServiceReply{200, std::move(body), {}};
}

}  // namespace sketchserver
