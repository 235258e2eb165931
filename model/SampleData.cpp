/*
 * Finds a bundled JSON resource by name and parses it; a missing file yields null, from which list
 * readers make no records.
 */
#include "model/SampleData.h"

#include <iostream>

#include "platform/core/Bundle.h"
#include "platform/core/Json.h"

nlohmann::ordered_json readSampleDataFile(const std::string& name) {
    const auto bytes = ui::Bundle::mainBundle().contentsOfResource(name, "json");
    if (!bytes) {
        std::cerr << "tenlines: the sample data file " << name << ".json is missing from the resources\n";
        return {};
    }
    return ui::parseJson(*bytes);
}
