#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/Comment.h"
#include "model/CommentList.h"
#include "model/PictureField.h"

class JsonRecordReader;

// One finished collaborative drawing. JSON form: {"title": string, "url":
// string, "lines": number, "upvotes": number, "comments": [comment objects],
// "artists": [strings]}; "comments" and "artists" may be missing. "url" is the
// picture's address. id and image are never read from JSON.
class Sketch {
public:
    Sketch() = default;
    virtual ~Sketch() = default;

    // The sketch's identifier at the sketch server.
    std::optional<std::int64_t> id;
    std::string title;
    std::string url;
    std::int64_t lines = 0;
    std::int64_t upvotes = 0;
    CommentList comments;
    std::vector<std::string> artists;
    // Read from url by loadImage.
    PictureField image;

    // How many artists drew it and how many comments it has: those listed.
    virtual std::int64_t artistCount() const { return static_cast<std::int64_t>(artists.size()); }
    virtual std::int64_t commentCount() const { return static_cast<std::int64_t>(comments.size()); }

    // One more upvote; at the largest count it stays there rather than wrap.
    virtual void addUpvote() {
        if (upvotes < std::numeric_limits<std::int64_t>::max()) ++upvotes;
    }
    // Appends this very comment (not a copy).
    virtual void addComment(std::shared_ptr<Comment> comment) { comments.push_back(std::move(comment)); }
    // Reads the picture at url into image, replacing it (absent when nothing
    // decodes). Blocks: run it on the worker.
    virtual void loadImage();

    // The sketch one object describes; null (with a message on standard
    // error) when a required member is missing or of another type.
    static std::shared_ptr<Sketch> fromJson(const nlohmann::ordered_json& value);
    // Sketches from an array of sketch objects (or an object's member
    // values); none for any other value. Objects lacking a member are skipped
    // with a message on standard error.
    static std::vector<std::shared_ptr<Sketch>> listFromJson(const nlohmann::ordered_json& value);

private:
    static std::shared_ptr<Sketch> read(JsonRecordReader& reader);
};
