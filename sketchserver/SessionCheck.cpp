#include "sketchserver/SessionCheck.h"

#include "sketchserver/RequestFailure.h"
#include "sketchserver/SessionToken.h"
#include "sketchserver/unixSeconds.h"

namespace sketchserver {

std::optional<std::int64_t> SessionCheck::user(const ServiceRequest& request) {
    if (!request.sessionToken) return std::nullopt;
    return store_.sessionUser(SessionToken::hash(*request.sessionToken), unixSeconds());
}

std::int64_t SessionCheck::ownUser(const ServiceRequest& request) {
    const auto session = user(request);
    if (!session) throw RequestFailure(401, "log in first: this needs the session cookie a login sets");
    const std::int64_t named = request.form.id("user_id");
    if (named != *session) throw RequestFailure(403, "user_id is not the user of this session");
    return named;
}

}  // namespace sketchserver
