/*
 * Answers the sharing endpoints by turning form fields into store calls, and the records that come
 * back into JSON. Each endpoint calls ownUser first, so a request without the right session is
 * turned down before its other fields are looked at. Those about one sketch then pass its id
 * through visibleSketch before the store reads or changes that sketch. A failed check throws
 * RequestFailure, which SketchServer::answer turns into the reply, so nothing after it runs.
 */
#include "sketchserver/SharingService.h"

#include <nlohmann/json.hpp>

#include "sketchserver/Limits.h"
#include "sketchserver/RequestFailure.h"

namespace sketchserver {

namespace {

using Json = nlohmann::ordered_json;

// Each inner pair starts with a string, which makes nlohmann build an object and not an array of
// arrays. listSketches and getSketch both send this shape.
Json summaryJson(const SketchStore::SketchSummary& sketch) {
    return {{"id", sketch.id},
            {"title", sketch.title},
            {"owner", sketch.owner},
            {"public", sketch.isPublic},
            {"artists", sketch.artists},
            {"lines", sketch.lines},
            {"upvotes", sketch.upvotes},
            {"comments", sketch.comments},
            {"upvoted", sketch.upvotedByUser},
            {"activity", sketch.activity}};
}

}  // namespace

ServiceReply SharingService::listSketches(const ServiceRequest& request) {
    const std::int64_t user = sessions_.ownUser(request);
    // 0 stands for an absent "before"; the field itself must be at least 1, so a client cannot
    // send 0.
    const auto before = request.form.optionalWhole("before", 1, INT64_MAX).value_or(0);
    const auto limit = request.form.optionalWhole("limit", 1, limits::kMaxFeedPage).value_or(limits::kFeedPage);
    const bool drawn = request.form.optionalWhole("drawn", 0, 1).value_or(0) == 1;
    const auto page = store_.visibleSketches(user, before, limit, drawn);
    // Starts as an array so that an empty page goes out as [] and not as null.
    auto sketches = Json::array();
    for (const auto& sketch : page.records) sketches.push_back(summaryJson(sketch));
    return ServiceReply::success({{"sketches", std::move(sketches)}, {"more", page.more}});
}

ServiceReply SharingService::getSketch(const ServiceRequest& request) {
    const std::int64_t user = sessions_.ownUser(request);
    // The user is always set here, so a hidden sketch gives 403 and never visibleSketch's 401.
    const std::int64_t sketch = sessions_.visibleSketch(request.form, user);
    auto comments = Json::array();
    for (const auto& comment : store_.comments(sketch))
        comments.push_back({{"id", comment.id}, {"author", comment.author}, {"text", comment.text}});
    return ServiceReply::success({{"sketch", summaryJson(store_.summary(sketch, user))}, {"comments", comments}});
}

ServiceReply SharingService::addComment(const ServiceRequest& request) {
    const std::int64_t user = sessions_.ownUser(request);
    const std::string& text = request.form.text("text", 1, limits::kCommentBytes);
    const std::int64_t sketch = sessions_.visibleSketch(request.form, user);
    // The limit goes into the store call, and an empty id is the answer for a full sketch, so no
    // count is taken here first.
    const auto id = store_.addComment(sketch, user, text, limits::kCommentsPerSketch);
    if (!id)
        throw RequestFailure(409, "the sketch holds " + std::to_string(limits::kCommentsPerSketch) +
                                      " comments, as many as a sketch may");
    return ServiceReply::success({{"comment_id", *id}});
}

ServiceReply SharingService::upvote(const ServiceRequest& request) {
    const std::int64_t user = sessions_.ownUser(request);
    const std::int64_t sketch = sessions_.visibleSketch(request.form, user);
    return ServiceReply::success({{"upvotes", store_.upvote(sketch, user)}});
}

ServiceReply SharingService::listUsers(const ServiceRequest& request) {
    const std::int64_t user = sessions_.ownUser(request);
    const auto after = request.form.optionalWhole("after_id", 0, INT64_MAX).value_or(0);
    const auto limit = request.form.optionalWhole("limit", 1, limits::kMaxListPage).value_or(limits::kListPage);
    const auto page = store_.otherUsers(user, after, limit);
    auto users = Json::array();
    for (const auto& other : page.records) users.push_back({{"id", other.id}, {"name", other.name}});
    return ServiceReply::success({{"users", std::move(users)}, {"more", page.more}});
}

ServiceReply SharingService::invite(const ServiceRequest& request) {
    const std::int64_t user = sessions_.ownUser(request);
    const std::int64_t sketch = sessions_.visibleSketch(request.form, user);
    const std::int64_t invitee = request.form.id("invitee_id");
    // Seeing a sketch is not enough to invite to it. This check stands before hasUser, so anyone
    // but the owner gets 403 whether or not the invitee exists.
    if (store_.ownerOf(sketch) != user) throw RequestFailure(403, "only the sketch's owner invites to it");
    if (invitee == user) throw RequestFailure(400, "invitee_id is the user's own");
    if (!store_.hasUser(invitee)) throw RequestFailure(404, "unknown invitee_id");
    store_.invite(sketch, user, invitee);
    // An empty object, because success merges it with update, which throws on a null Json.
    return ServiceReply::success(Json::object());
}

ServiceReply SharingService::listInvites(const ServiceRequest& request) {
    const std::int64_t user = sessions_.ownUser(request);
    // The reply has no "more" member, so a client that gets as many as its limit cannot tell from
    // it whether others wait.
    const auto limit = request.form.optionalWhole("limit", 1, limits::kMaxListPage).value_or(limits::kListPage);
    auto invites = Json::array();
    for (const auto& invitation : store_.invitations(user, limit))
        invites.push_back({{"sketch_id", invitation.sketch}, {"title", invitation.title}, {"from", invitation.from}});
    return ServiceReply::success({{"invites", std::move(invites)}});
}

ServiceReply SharingService::startTurn(const ServiceRequest& request) {
    const std::int64_t user = sessions_.ownUser(request);
    const std::int64_t sketch = sessions_.visibleSketch(request.form, user);
    // Ownership is not asked for here, unlike in invite: passing visibleSketch is enough to reach
    // the store.
    return ServiceReply::success({{"turn_id", store_.startTurn(sketch, user)}});
}

}  // namespace sketchserver
