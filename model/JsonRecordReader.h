#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"

// Reads the members of one JSON object into a record. A required member that
// is missing or of another type makes the object unreadable: the first such
// member is reported as one line on standard error, naming the record type,
// where the object stands and the member, and the caller skips the record.
class JsonRecordReader {
public:
    // `place` says where the object stands, e.g. "Artist 3" or
    // "Comment 0 of Sketch 2".
    JsonRecordReader(const nlohmann::ordered_json& object, std::string place);

    // The text of a string member; empty, and the object unreadable, otherwise.
    std::string requiredText(std::string_view member);
    // A number member as an integer (true and false count as 1 and 0); 0, and
    // the object unreadable, otherwise.
    std::int64_t requiredInteger(std::string_view member);
    // Any member, the null value when missing.
    const nlohmann::ordered_json& member(std::string_view member) const;
    // Marks the object unreadable because of `problem` (reported once).
    void fail(std::string_view problem);

    bool succeeded() const { return succeeded_; }
    const std::string& place() const { return place_; }

private:
    const nlohmann::ordered_json& object_;
    std::string place_;
    bool succeeded_ = true;
};

// The list reader shared by the record types: walks `value` (array elements
// in order, or an object's member values) and reads each element with
// `readRecord(reader)`, keeping the records whose reader succeeded.
// `recordType` and `within` name the elements in messages.
template <class Record, class ReadRecord>
std::vector<std::shared_ptr<Record>> readRecordList(const nlohmann::ordered_json& value, std::string_view recordType,
                                                    ReadRecord readRecord, std::string_view within = {}) {
    std::vector<std::shared_ptr<Record>> records;
    const auto elements = ui::jsonElements(value);
    records.reserve(elements.size());
    for (std::size_t position = 0; position < elements.size(); ++position) {
        std::string place = std::string(recordType) + " " + std::to_string(position);
        if (!within.empty()) place += " of " + std::string(within);
        JsonRecordReader reader(*elements[position], std::move(place));
        auto record = readRecord(reader);
        if (reader.succeeded()) records.push_back(std::move(record));
    }
    return records;
}
