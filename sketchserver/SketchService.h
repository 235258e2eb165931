#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "sketchserver/FormFields.h"
#include "sketchserver/SketchStore.h"

namespace sketchserver {

// What each endpoint does with its form: checks every field, then reads or
// writes the store. Answers the Success reply; throws RequestFailure for a
// request it turns down. The user_id a client sends is taken on trust.
class SketchService {
public:
    explicit SketchService(SketchStore& store);

    nlohmann::ordered_json login(const FormFields& form);
    nlohmann::ordered_json addSketch(const FormFields& form);
    nlohmann::ordered_json addLine(const FormFields& form);
    nlohmann::ordered_json getLines(const FormFields& form);

private:
    std::int64_t knownUser(const FormFields& form);
    std::int64_t knownSketch(const FormFields& form);

    SketchStore& store_;
    // Checked against for a name with no account, so that such a login takes
    // as long as a wrong password does.
    const std::string noAccountHash_;
};

}  // namespace sketchserver
