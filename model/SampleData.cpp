/*
 * Maps a named JSON resource from the main bundle, and parses it through that same mapping, so a
 * file that cannot be had prints one line either way.
 */
#include "model/SampleData.h"

#include <iostream>

#include "platform/core/Bundle.h"
#include "platform/core/Json.h"

std::optional<ui::FileMapping> mapSampleDataFile(const std::string& name) {
    const auto path = ui::Bundle::mainBundle().pathForResource(name, "json");
    if (!path) {
        std::cerr << "tenlines: the sample data file " << name << ".json is missing from the resources\n";
        return std::nullopt;
    }
    // This padding backs the kRecordTextPadding that readSampleData promises the record reader.
    auto file = ui::FileMapping::map(*path, kRecordTextPadding);
    if (!file) std::cerr << "tenlines: the sample data file " << name << ".json cannot be read\n";
    return file;
}

nlohmann::ordered_json readSampleDataFile(const std::string& name) {
    const auto file = mapSampleDataFile(name);
    return file ? ui::parseJson(file->text()) : nlohmann::ordered_json();
}
