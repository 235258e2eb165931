#pragma once

#include <string>

namespace test {

// `storyboard` with the first `from` inside the scene `sceneId` changed to
// `to`; unchanged, with a test failure, when the scene does not hold `from`.
std::string editScene(std::string storyboard, const std::string& sceneId, const std::string& from,
                      const std::string& to);

}  // namespace test
