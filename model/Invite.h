#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/PictureField.h"

// An invitation to draw, with the inviting person's names and a preview of
// the sketch. JSON form: {"username", "firstname", "lastname", "preview"},
// all strings; "preview" is the preview picture's address. sketchId is never
// read from JSON.
class Invite {
public:
    Invite() = default;
    virtual ~Invite() = default;

    // The sketch it invites to, at the sketch server.
    std::optional<std::int64_t> sketchId;
    std::string username;
    std::string firstname;
    std::string lastname;
    std::string previewUrl;
    // Read from previewUrl by loadPreview.
    PictureField preview;

    // Reads the picture at previewUrl into preview, replacing it (absent when
    // nothing decodes). Blocks: run it on the worker.
    virtual void loadPreview();

    // Invites from an array of invite objects (or an object's member values);
    // none for any other value. Objects lacking a member are skipped with a
    // message on standard error.
    static std::vector<std::shared_ptr<Invite>> listFromJson(const nlohmann::ordered_json& value);
};
