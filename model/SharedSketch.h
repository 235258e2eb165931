#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "model/Sketch.h"

namespace ui {
class Image;
}

// A sketch as the sketch server lists it: its counts come from the server
// (the comments themselves only once they are read), and its picture is
// drawn from its lines rather than read from an address. JSON form: the
// server's {"id", "title", "owner", "public", "artists" (a count), "lines",
// "upvotes", "comments" (a count), "upvoted", "activity"}.
class SharedSketch : public Sketch {
public:
    // The owner's name.
    std::string owner;
    bool isPublic = true;
    // Whether this user upvoted it.
    bool upvoted = false;
    // Its place in the feed: later activity comes first.
    std::int64_t activity = 0;
    std::int64_t artistTotal = 0;
    std::int64_t commentTotal = 0;
    // Whether `comments` holds all of them, read from the server.
    bool commentsRead = false;
    // Draws the picture (blocking: reads the lines from the server). Set by
    // whoever made the record; without it there is no picture.
    std::function<std::shared_ptr<const ui::Image>()> drawPicture;

    std::int64_t artistCount() const override { return artistTotal; }
    std::int64_t commentCount() const override;
    void addComment(std::shared_ptr<Comment> comment) override;
    // Draws the picture with drawPicture, on the worker.
    void loadImage() override;

    // The sketch one entry of a server list describes; null (with a message
    // on standard error) when a member is missing or of another type.
    static std::shared_ptr<SharedSketch> fromServerJson(const nlohmann::ordered_json& entry);
};
