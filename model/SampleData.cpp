#include "model/SampleData.h"

#include <iostream>

#include "platform/core/Bundle.h"
#include "platform/core/Json.h"

std::optional<std::string> readSampleDataText(const std::string& name) {
    auto bytes = ui::Bundle::mainBundle().contentsOfResource(name, "json");
    if (!bytes) std::cerr << "tenlines: the sample data file " << name << ".json is missing from the resources\n";
    return bytes;
}

nlohmann::ordered_json readSampleDataFile(const std::string& name) {
    const auto bytes = readSampleDataText(name);
    return bytes ? ui::parseJson(*bytes) : nlohmann::ordered_json();
}

std::optional<ui::FileMapping> mapSampleDataFile(const std::string& name) {
    const auto path = ui::Bundle::mainBundle().pathForResource(name, "json");
    if (!path) {
        std::cerr << "tenlines: the sample data file " << name << ".json is missing from the resources\n";
        return std::nullopt;
    }
    auto file = ui::FileMapping::map(*path, kRecordTextPadding);
    if (!file) std::cerr << "tenlines: the sample data file " << name << ".json cannot be read\n";
    return file;
}
