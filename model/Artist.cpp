/*
 * Builds artist records from JSON; loading the avatar is a separate step, so a parsed artist has
 * an empty icon until loadIcon runs.
 */
#include "model/Artist.h"

#include "model/JsonRecordReader.h"
#include "model/PictureLoader.h"

void Artist::loadIcon() { icon.set(loadPicture(iconUrl)); }

std::vector<std::shared_ptr<Artist>> Artist::listFromJson(const nlohmann::ordered_json& value) {
    return readRecordList<Artist>(value, "Artist", [](JsonRecordReader& reader) {
        auto artist = std::make_shared<Artist>();
        artist->username = reader.requiredText("username");
        artist->firstname = reader.requiredText("firstname");
        artist->lastname = reader.requiredText("lastname");
        artist->iconUrl = reader.requiredText("icon");
        // Returned even after a failed read; readRecordList then drops it.
        return artist;
    });
}
