#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class JsonRecordReader;

// One remark on a sketch. JSON form: {"username": string, "text": string}.
class Comment {
public:
    Comment() = default;
    virtual ~Comment() = default;

    std::string username;
    std::string text;

    // Comments from an array of comment objects (or an object's member
    // values); none for any other value. Objects lacking a member are skipped
    // with a message on standard error.
    static std::vector<std::shared_ptr<Comment>> listFromJson(const nlohmann::ordered_json& value);
    // As listFromJson; `within` names the owner in messages ("Sketch 2").
    static std::vector<std::shared_ptr<Comment>> listFromJson(const nlohmann::ordered_json& value,
                                                              const std::string& within);
};
