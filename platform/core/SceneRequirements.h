#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace ui {

// What a controller class needs its template scene to give it, because its
// code uses it without checking: declared with the class's registration
// (ClassBuilder::requiredOutlet, requiredPrototype, requiredScene,
// requiredSegue) and checked when the
// template loads, so a scene without it is refused there instead of crashing
// when the screen loads or shows a row.

// An outlet that must be connected to an object of class `className`.
struct OutletRequirement {
    std::string name;
    std::string className;
    // Whether the outlet of `owner` is connected (to an object of the class).
    std::function<bool(const Object& owner)> isConnected;
};

// A view a prototype's cells must hold, found by its tag, of class `className`.
struct PrototypePart {
    std::int64_t tag = 0;
    std::string className;
    std::function<bool(const Object& view)> fits;
};

// A prototype of the scene's root table or grid, by reuse identifier, and
// the parts its cells must hold.
struct PrototypeRequirement {
    std::string reuseIdentifier;
    std::vector<PrototypePart> parts;
};

// A controller the class's code reaches by an identifier of the template
// (a scene's identifier, or a segue's) and uses as a `className`: `fits`
// tells whether a controller is one.
struct ControllerReference {
    std::string identifier;
    std::string className;
    std::function<bool(const Object& controller)> fits;
};

// A reference to a controller of class C by `identifier`.
template <class C>
ControllerReference controllerReference(const std::string& identifier) {
    return {identifier, StringFromClass<C>(),
            [](const Object& controller) { return dynamic_cast<const C*>(&controller) != nullptr; }};
}

// A part of class V tagged `tag`: prototypePart<ImageView>(20).
template <class V>
PrototypePart prototypePart(std::int64_t tag) {
    return {tag, StringFromClass<V>(), [](const Object& view) { return dynamic_cast<const V*>(&view) != nullptr; }};
}

}  // namespace ui
