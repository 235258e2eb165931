/*
 * Builds invitations from JSON, storing just the preview's address; the picture itself stays
 * absent until loadPreview runs.
 */
#include "model/Invite.h"

#include "model/JsonRecordReader.h"
#include "model/PictureLoader.h"

void Invite::loadPreview() { preview.set(loadPicture(previewUrl)); }

std::vector<std::shared_ptr<Invite>> Invite::listFromJson(const nlohmann::ordered_json& value) {
    return readRecordList<Invite>(value, "Invite", [](JsonRecordReader& reader) {
        auto invite = std::make_shared<Invite>();
        // A failed read gives an empty string and filling goes on; readRecordList drops the record
        // afterwards.
        invite->username = reader.requiredText("username");
        invite->firstname = reader.requiredText("firstname");
        invite->lastname = reader.requiredText("lastname");
        invite->previewUrl = reader.requiredText("preview");
        return invite;
    });
}
