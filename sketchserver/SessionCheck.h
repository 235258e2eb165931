#pragma once

#include <cstdint>
#include <optional>

#include "sketchserver/ServiceRequest.h"
#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// Who a request comes from, by the session its cookie names, and what they
// may see.
class SessionCheck {
public:
    explicit SessionCheck(SketchStore& store) : store_(store) {}

    // The user of the request's live session; nothing without one.
    std::optional<std::int64_t> user(const ServiceRequest& request);
    // The user_id field, when the request's session is that user's: 401
    // without a live session, 403 with another user's (RequestFailure).
    std::int64_t ownUser(const ServiceRequest& request);
    // The sketch_id field, when that sketch exists (404) and the user (nobody:
    // a reader without a session) may see it (403, or 401 for nobody).
    std::int64_t visibleSketch(const FormFields& form, std::optional<std::int64_t> user);

private:
    SketchStore& store_;
};

}  // namespace sketchserver
