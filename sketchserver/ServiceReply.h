#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sketchserver {

// An answer to a request: the status, the JSON body as text, and any header
// fields beyond the ones every reply carries.
struct ServiceReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    // {"result":"Success"} and the members, with status 200.
    static ServiceReply success(const nlohmann::ordered_json& members);
    // {"result":"Failure","error":error} with that status.
    static ServiceReply failure(int status, const std::string& error);
};

}  // namespace sketchserver
