/*
 * Builds sketches from server list entries, which give comments as a bare count, and keeps that
 * count usable until the list itself is read.
 */
#include "model/SharedSketch.h"

#include "model/JsonRecordReader.h"

std::int64_t SharedSketch::commentCount() const {
    return commentsRead ? static_cast<std::int64_t>(comments.size()) : commentTotal;
}

void SharedSketch::addComment(std::shared_ptr<Comment> comment) {
    Sketch::addComment(std::move(comment));
    // With a total of 5 and an empty, unread list, one addition makes commentCount() 6, not 1.
    ++commentTotal;
}

void SharedSketch::loadImage() { image.set(drawPicture ? drawPicture() : nullptr); }

std::shared_ptr<SharedSketch> SharedSketch::fromServerJson(const nlohmann::ordered_json& entry) {
    JsonRecordReader reader(entry, "Shared sketch");
    auto sketch = std::make_shared<SharedSketch>();
    sketch->id = reader.requiredInteger("id");
    sketch->title = reader.requiredText("title");
    sketch->owner = reader.requiredText("owner");
    sketch->isPublic = reader.requiredInteger("public") != 0;
    sketch->artistTotal = reader.requiredInteger("artists");
    sketch->lines = reader.requiredInteger("lines");
    sketch->upvotes = reader.requiredInteger("upvotes");
    sketch->commentTotal = reader.requiredInteger("comments");
    sketch->upvoted = reader.requiredInteger("upvoted") != 0;
    sketch->activity = reader.requiredInteger("activity");
    // Failures are checked once, here, so a partly filled sketch is never returned.
    return reader.succeeded() ? sketch : nullptr;
}
