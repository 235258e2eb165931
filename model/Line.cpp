#include "model/Line.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// The 32-bit float nearest to `coordinate`, as the double whose shortest
// decimal form is that float's shortest decimal form.
double asFloatNumber(double coordinate) {
    const float narrowed = static_cast<float>(coordinate);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, narrowed);
    double widened = narrowed;
    std::from_chars(text, written.ptr, widened);
    return widened;
}

}  // namespace

nlohmann::ordered_json Line::pointsToArray(const std::vector<ui::Point>& points) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& point : points) {
        array.push_back(nlohmann::ordered_json::array({asFloatNumber(point.x), asFloatNumber(point.y)}));
    }
    return array;
}
