/*
 * Edits storyboard text by plain string search, without parsing it, so `from` must match the
 * file's spelling and spacing exactly.
 */
#include "support/SceneEdit.h"

#include <gtest/gtest.h>

namespace test {

std::string editScene(std::string storyboard, const std::string& sceneId, const std::string& from,
                      const std::string& to) {
    const auto scene = storyboard.find("<scene id=\"" + sceneId + "\"");
    const auto sceneEnd = scene == std::string::npos ? scene : storyboard.find("</scene>", scene);
    const auto at = scene == std::string::npos ? scene : storyboard.find(from, scene);
    // Without this bound a match in a later scene would be changed instead; a missing scene
    // arrives here as npos too.
    if (at == std::string::npos || at > sceneEnd) {
        ADD_FAILURE() << "no \"" << from << "\" in scene \"" << sceneId << "\"";
        return storyboard;
    }
    return storyboard.replace(at, from.size(), to);
}

}  // namespace test
