#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/WindowScales.h"

namespace test {

// A named change to a repaint test's scene.
template <class Scene>
struct SceneChange {
    std::string name;
    std::function<void(Scene&)> apply;
};

// One change at one screen scale: a case of a test that compares a partial
// repaint with a full one.
template <class Scene>
struct RepaintCase {
    SceneChange<Scene> change;
    double scale;
};

template <class Scene>
void PrintTo(const RepaintCase<Scene>& c, std::ostream* os) {
    *os << c.change.name << " at scale " << c.scale;
}

// Every change at every scale the window can take.
template <class Scene>
std::vector<RepaintCase<Scene>> atWindowScales(const std::vector<SceneChange<Scene>>& changes) {
    std::vector<RepaintCase<Scene>> all;
    for (double scale : windowScales())
        for (const auto& change : changes) all.push_back({change, scale});
    return all;
}

// "MoveView_Scale2", "MoveView_Scale1_25".
template <class Scene>
std::string repaintCaseName(const ::testing::TestParamInfo<RepaintCase<Scene>>& info) {
    return info.param.change.name + "_Scale" + scaleName(info.param.scale);
}

}  // namespace test
