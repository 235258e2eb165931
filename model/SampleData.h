#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/JsonTextRecords.h"
#include "platform/core/FileMapping.h"

// The sample data files shipped in the bundle ("feed", "friends", ...), read
// whole on the interface thread each time a screen asks.

// The parsed content of NAME.json; the null value when the text is not JSON.
// A file missing from the bundle (or that cannot be read) gives the null
// value and one line on standard error.
nlohmann::ordered_json readSampleDataFile(const std::string& name);

// NAME.json mapped into memory, followed by the room the record reader's
// parser reads over; absent, with one line on standard error, when the file
// is missing from the bundle or cannot be read.
std::optional<ui::FileMapping> mapSampleDataFile(const std::string& name);

// The records of NAME.json, as Record's list reader reads them from the
// parsed file, read straight from its text (readRecordListText) where it
// lies mapped, without a copy:
//   auto sketches = readSampleData<Sketch>("feed");
template <class Record>
std::vector<std::shared_ptr<Record>> readSampleData(const std::string& name) {
    const auto file = mapSampleDataFile(name);
    if (!file) return {};
    return readRecordListText<Record>(file->text(), kRecordTextPadding);
}
