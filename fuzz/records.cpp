// The record readers over whatever JSON the input is: sketches (one, and a
// list), artists, comments and invitations.

#include "fuzz/FuzzSupport.h"
#include "model/Artist.h"
#include "model/Comment.h"
#include "model/Invite.h"
#include "model/Sketch.h"
#include "platform/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::ordered_json value = ui::parseJson(fuzz::bytes(data, size));
    Sketch::fromJson(value);
    Sketch::listFromJson(value);
    Artist::listFromJson(value);
    Comment::listFromJson(value);
    Invite::listFromJson(value);
    return 0;
}
