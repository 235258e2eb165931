#pragma once

#include <compare>
#include <cstdint>

namespace ui {

// A row (or grid item) of a section of a table or grid.
struct IndexPath {
    std::int64_t section = 0;
    std::int64_t row = 0;

    static IndexPath indexPathForRow(std::int64_t row, std::int64_t section) { return {section, row}; }
    std::int64_t item() const { return row; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace ui
