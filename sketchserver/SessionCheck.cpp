/*
 * Checks a request against the store's sessions and sketches, and throws the status to answer with
 * when it is turned down. ownUser builds on user, which itself only reports a missing session. The
 * user either one gives can then go to visibleSketch.
 */
#include "sketchserver/SessionCheck.h"

#include "sketchserver/RequestFailure.h"
#include "sketchserver/SessionToken.h"
#include "sketchserver/unixSeconds.h"

namespace sketchserver {

std::optional<std::int64_t> SessionCheck::user(const ServiceRequest& request) {
    if (!request.sessionToken) return std::nullopt;
    // The store is asked by the token's hash and does not get the token itself.
    return store_.sessionUser(SessionToken::hash(*request.sessionToken), unixSeconds());
}

std::int64_t SessionCheck::ownUser(const ServiceRequest& request) {
    const auto session = user(request);
    if (!session) throw RequestFailure(401, "log in first: this needs the session cookie a login sets");
    const std::int64_t named = request.form.id("user_id");
    if (named != *session) throw RequestFailure(403, "user_id is not the user of this session");
    return named;
}

std::int64_t SessionCheck::visibleSketch(const FormFields& form, std::optional<std::int64_t> user) {
    const std::int64_t id = form.id("sketch_id");
    // Empty means no such sketch; false means one that exists but is hidden from this user.
    const auto seen = store_.maySee(id, user);
    if (!seen) throw RequestFailure(404, "unknown sketch_id");
    if (!*seen)
        throw RequestFailure(user ? 403 : 401,
                             user ? "this sketch is not shared with you" : "log in first: this sketch is not public");
    return id;
}

}  // namespace sketchserver
