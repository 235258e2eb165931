/*
 * Builds sketches from JSON and loads their pictures separately. The private read fills a record
 * for both fromJson and listFromJson, and the JsonRecordReader's state afterwards decides whether
 * it is kept.
 */
#include "model/Sketch.h"

#include "model/JsonRecordReader.h"
#include "model/PictureLoader.h"

void Sketch::loadImage() { image.set(loadPicture(url)); }

std::shared_ptr<Sketch> Sketch::read(JsonRecordReader& reader) {
    auto sketch = std::make_shared<Sketch>();
    sketch->title = reader.requiredText("title");
    sketch->url = reader.requiredText("url");
    sketch->lines = reader.requiredInteger("lines");
    sketch->upvotes = reader.requiredInteger("upvotes");
    // Passing the place makes a bad comment read as "Comment 0 of Sketch 2"; that comment is
    // dropped while the sketch stays.
    sketch->comments = Comment::listFromJson(reader.member("comments"), reader.place());
    const auto artists = ui::jsonElements(reader.member("artists"));
    for (std::size_t position = 0; position < artists.size(); ++position) {
        auto name = ui::jsonOptionalString(*artists[position]);
        // Unlike a bad comment, one artist entry that is not a string rejects the whole sketch, so
        // reading further entries is pointless.
        if (!name) {
            reader.fail("\"artists\" entry " + std::to_string(position) + " is not a string");
            break;
        }
        sketch->artists.push_back(std::move(*name));
    }
    return sketch;
}

std::shared_ptr<Sketch> Sketch::fromJson(const nlohmann::ordered_json& value) {
    JsonRecordReader reader(value, "Sketch");
    auto sketch = read(reader);
    return reader.succeeded() ? sketch : nullptr;
}

std::vector<std::shared_ptr<Sketch>> Sketch::listFromJson(const nlohmann::ordered_json& value) {
    return readRecordList<Sketch>(value, "Sketch", read);
}
