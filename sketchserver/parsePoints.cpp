#include "sketchserver/parsePoints.h"

#include <cmath>

namespace sketchserver {

namespace {

using Json = nlohmann::json;

// Takes the parser's events for exactly the shape [[x, y], ...]; any other
// event stops the parse. Depth 1 is the list, depth 2 a pair.
class PointsReader : public nlohmann::json_sax<Json> {
public:
    Json points = Json::array();

    bool start_array(std::size_t) override {
        ++depth_;
        // A new pair for each inner array, as end_array moved the last one away.
        if (depth_ == 2) pair_ = Json::array();
        return depth_ <= 2;
    }
    bool end_array() override {
        if (depth_ == 2) {
            // Exactly two numbers: [1] is refused here, while [1,2,3] fails at its third number in
            // coordinate.
            if (pair_.size() != 2) return false;
            points.push_back(std::move(pair_));
        }
        --depth_;
        return true;
    }
    // Integers become doubles, so 2 is kept as 2.0.
    bool number_integer(number_integer_t value) override { return coordinate(static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return coordinate(static_cast<double>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return coordinate(value); }

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool string(string_t&) override { return false; }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return false; }
    bool key(string_t&) override { return false; }
    bool end_object() override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool coordinate(double value) {
        // Also refuses a number beside the pairs, as in [1,[2,3]], where the depth is still 1.
        if (depth_ != 2 || pair_.size() == 2 || !std::isfinite(value)) return false;
        pair_.push_back(value);
        return true;
    }

    int depth_ = 0;
    Json pair_;
};

}  // namespace

std::optional<nlohmann::json> parsePoints(std::string_view text) {
    // The parser takes a NUL for the end of its input, and would then leave
    // whatever follows it unread.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    PointsReader reader;
    if (!Json::sax_parse(text, &reader) || reader.points.empty()) return std::nullopt;
    return std::move(reader.points);
}

}  // namespace sketchserver
