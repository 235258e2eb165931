#pragma once

#include "sketchserver/ServiceReply.h"
#include "sketchserver/ServiceRequest.h"
#include "sketchserver/SessionCheck.h"
#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// What people share around their sketches: the feed of the sketches a user
// may see, one sketch with its comments, comments, upvotes, the other users,
// invitations and turns. Every endpoint is taken only with the session of
// the user its user_id names, and a sketch only when that user may see it.
// Answers the Success reply; throws RequestFailure for a request it turns
// down.
class SharingService {
public:
    explicit SharingService(SketchStore& store) : store_(store), sessions_(store) {}

    ServiceReply listSketches(const ServiceRequest& request);
    ServiceReply getSketch(const ServiceRequest& request);
    ServiceReply addComment(const ServiceRequest& request);
    ServiceReply upvote(const ServiceRequest& request);
    ServiceReply listUsers(const ServiceRequest& request);
    ServiceReply invite(const ServiceRequest& request);
    ServiceReply listInvites(const ServiceRequest& request);
    ServiceReply startTurn(const ServiceRequest& request);

private:
    SketchStore& store_;
    SessionCheck sessions_;
};

}  // namespace sketchserver
