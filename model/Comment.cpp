/*
 * Turns JSON into comment records; the one-argument form forwards to the other, whose lambda fills
 * a record while readRecordList decides whether to keep it.
 */
#include "model/Comment.h"

#include "model/JsonRecordReader.h"

std::vector<std::shared_ptr<Comment>> Comment::listFromJson(const nlohmann::ordered_json& value) {
    // An empty owner leaves the " of ..." part out of messages, giving "Comment 0".
    return listFromJson(value, {});
}

std::vector<std::shared_ptr<Comment>> Comment::listFromJson(const nlohmann::ordered_json& value,
                                                            const std::string& within) {
    return readRecordList<Comment>(
        value, "Comment",
        [](JsonRecordReader& reader) {
            auto comment = std::make_shared<Comment>();
            comment->username = reader.requiredText("username");
            comment->text = reader.requiredText("text");
            return comment;
        },
        within);
}
