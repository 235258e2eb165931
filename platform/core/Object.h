#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace ui {

// The root of every toolkit and application object that the template, the
// class registry or target-action can name.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The dynamic class's name: the system's own name ("WhiteboardView") or the
    // toolkit's without its namespace ("Button").
    std::string className() const;

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
};

// The name of a type as the class registry knows it.
std::string classNameOfType(const std::type_info& type);

template <class T>
std::string StringFromClass() {
    return classNameOfType(typeid(T));
}

}  // namespace ui
