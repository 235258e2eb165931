#pragma once

#include <cstdint>
#include <string>

#include "sketchserver/LoginThrottle.h"
#include "sketchserver/ServiceReply.h"
#include "sketchserver/ServiceRequest.h"
#include "sketchserver/SketchStore.h"

namespace sketchserver {

// What each endpoint does with its request: checks the session and every
// field, then reads or writes the store. Answers the Success reply; throws
// RequestFailure for a request it turns down. A write is taken only with the
// session of the user its user_id names.
class SketchService {
public:
    explicit SketchService(SketchStore& store);

    ServiceReply login(const ServiceRequest& request);
    ServiceReply addSketch(const ServiceRequest& request);
    ServiceReply addLine(const ServiceRequest& request);
    ServiceReply getLines(const ServiceRequest& request);

private:
    // The user_id field, when the request's session is that user's: 401
    // without a live session, 403 with another user's.
    std::int64_t sessionsOwnUser(const ServiceRequest& request);
    std::int64_t knownUser(const FormFields& form);
    std::int64_t knownSketch(const FormFields& form);

    SketchStore& store_;
    LoginThrottle throttle_;
    // Checked against for a name with no account, and for a login turned
    // down by the throttle, so that both take as long as a wrong password.
    const std::string noAccountHash_;
};

}  // namespace sketchserver
