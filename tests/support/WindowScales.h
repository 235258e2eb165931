#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace test {

// Every scale the desktop window can take: the quarter steps it lowers to
// (scaleFittingArea) from 1 to 2.5, and 2 and 3.
inline const std::vector<double>& windowScales() {
    static const std::vector<double> scales{1, 1.25, 1.5, 1.75, 2, 2.5, 3};
    return scales;
}

// "2" for scale 2, "1_25" for 1.25, "1_5" for 1.5: a test name part.
inline std::string scaleName(double scale) {
    const int whole = static_cast<int>(scale);
    std::string hundredths = std::to_string(std::lround((scale - whole) * 100) + 100).substr(1);
    if (hundredths.back() == '0') hundredths.pop_back();
    return std::to_string(whole) + (hundredths == "0" ? "" : "_" + hundredths);
}

}  // namespace test
