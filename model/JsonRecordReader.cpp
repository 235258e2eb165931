/*
 * Reads typed members of one JSON object and remembers failure. The required getters look a value
 * up through member and, when it does not fit, call fail and return a neutral default, so a caller
 * can finish filling the record before testing succeeded.
 */
#include "model/JsonRecordReader.h"

#include <iostream>

// The object is held by reference and must outlive the reader.
JsonRecordReader::JsonRecordReader(const nlohmann::ordered_json& object, std::string place)
    : object_(object), place_(std::move(place)) {}

const nlohmann::ordered_json& JsonRecordReader::member(std::string_view member) const {
    return ui::jsonMember(object_, member);
}

std::string JsonRecordReader::requiredText(std::string_view name) {
    auto text = ui::jsonOptionalString(member(name));
    if (!text) {
        fail("\"" + std::string(name) + "\" is missing or not a string");
        return {};
    }
    return std::move(*text);
}

std::int64_t JsonRecordReader::requiredInteger(std::string_view name) {
    const auto number = ui::jsonOptionalInteger(member(name));
    if (!number) {
        fail("\"" + std::string(name) + "\" is missing or not a number");
        return 0;
    }
    return *number;
}

void JsonRecordReader::fail(std::string_view problem) {
    // With three bad members, the first alone is printed.
    if (!succeeded_) return;
    succeeded_ = false;
    std::cerr << "tenlines: skipped " << place_ << ": " << problem << '\n';
}
