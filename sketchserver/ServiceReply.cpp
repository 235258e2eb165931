/*
 * Builds the JSON replies in a type that keeps insertion order, so "result" comes first in the
 * body.
 */
#include "sketchserver/ServiceReply.h"

#include <nlohmann/json.hpp>

namespace sketchserver {

ServiceReply ServiceReply::success(const nlohmann::ordered_json& members) {
    nlohmann::ordered_json reply{{"result", "Success"}};
    // A member named "result" would replace "Success" here.
    reply.update(members);
    return ServiceReply{200, reply.dump(), {}};
}

ServiceReply ServiceReply::failure(int status, const std::string& error) {
    const nlohmann::ordered_json reply{{"result", "Failure"}, {"error", error}};
    return ServiceReply{status, reply.dump(), {}};
}

}  // namespace sketchserver
