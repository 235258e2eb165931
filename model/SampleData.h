#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The sample data files shipped in the bundle ("feed", "friends", ...), read
// whole on the interface thread each time a screen asks.

// The parsed content of NAME.json; the null value when the text is not JSON.
// A file missing from the bundle gives the null value and one line on
// standard error.
nlohmann::ordered_json readSampleDataFile(const std::string& name);

// The records of NAME.json, read with Record's list reader:
//   auto sketches = readSampleData<Sketch>("feed");
template <class Record>
std::vector<std::shared_ptr<Record>> readSampleData(const std::string& name) {
    return Record::listFromJson(readSampleDataFile(name));
}
