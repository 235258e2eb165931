#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/PictureField.h"

// A person: a friend or a fellow artist, with an avatar. JSON form:
// {"username", "firstname", "lastname", "icon"}, all strings; "icon" is the
// avatar's address. id is never read from JSON.
class Artist {
public:
    Artist() = default;
    virtual ~Artist() = default;

    // The person's identifier at the sketch server, when they are one of its users.
    std::optional<std::int64_t> id;
    std::string username;
    std::string firstname;
    std::string lastname;
    std::string iconUrl;
    // Read from iconUrl by loadIcon.
    PictureField icon;

    // Reads the picture at iconUrl into icon, replacing it (absent when
    // nothing decodes). Blocks: run it on the worker.
    virtual void loadIcon();

    // Artists from an array of artist objects (or an object's member values);
    // none for any other value. Objects lacking a member are skipped with a
    // message on standard error.
    static std::vector<std::shared_ptr<Artist>> listFromJson(const nlohmann::ordered_json& value);
};
