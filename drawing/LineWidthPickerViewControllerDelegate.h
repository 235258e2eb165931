#pragma once

#include <cstdint>

// Told of the width chosen in the line-width picker, in points.
class LineWidthPickerViewControllerDelegate {
public:
    virtual ~LineWidthPickerViewControllerDelegate() = default;
    virtual void didPickLineWidth(std::int64_t width) = 0;
};
