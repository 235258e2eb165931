#pragma once

#include <cstdint>
#include <string>

#include "sketchserver/LoginThrottle.h"
#include "sketchserver/ServiceReply.h"
#include "sketchserver/ServiceRequest.h"
#include "sketchserver/SessionCheck.h"
#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// The login and the sketch and line endpoints: each checks the session and
// every field, then reads or writes the store. Answers the Success reply;
// throws RequestFailure for a request it turns down. A write is taken only
// with the session of the user its user_id names; a sketch that is not
// public only from its owner and those invited to it.
class SketchService {
public:
    explicit SketchService(SketchStore& store);

    ServiceReply login(const ServiceRequest& request);
    ServiceReply addSketch(const ServiceRequest& request);
    ServiceReply addLine(const ServiceRequest& request);
    ServiceReply getLines(const ServiceRequest& request);

private:
    std::int64_t knownUser(const FormFields& form);

    SketchStore& store_;
    SessionCheck sessions_;
    LoginThrottle throttle_;
    // Checked against for a name with no account, and for a login turned
    // down by the throttle, so that both take as long as a wrong password.
    const std::string noAccountHash_;
};

}  // namespace sketchserver
