/*
 * Turns a type's runtime name into readable text, falling back to the raw name when demangling
 * fails.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace ui {

std::string classNameOfType(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc; freeing null is harmless.
    std::free(demangled);
    if (name.rfind("ui::", 0) == 0) name.erase(0, 4);
    return name;
}

std::string Object::className() const { return classNameOfType(typeid(*this)); }

}  // namespace ui
