#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneRequirements.h"

namespace ui {

// What the template and target-action need to know of a class: how to make
// one, its outlets, its actions (by selector, "upvote:"), the template
// properties it takes beyond those of its superclass, and (controllers) what
// its scene must give it beyond what its superclass needs.
struct ClassInfo {
    using OutletSetter = std::function<void(Object& owner, const std::shared_ptr<Object>& value)>;
    using ActionInvoker = std::function<void(Object& target, const std::shared_ptr<Object>& sender)>;
    using PropertySetter = std::function<bool(Object& object, const std::string& value)>;

    std::string name;
    const std::type_info* type = nullptr;
    std::string superclassName;
    // The superclass's own type: the walk up the chain stops at a class
    // registered under that name as another type.
    const std::type_info* superclassType = nullptr;
    std::function<std::shared_ptr<Object>()> create;
    std::map<std::string, OutletSetter> outlets;
    std::map<std::string, ActionInvoker> actions;
    std::map<std::string, PropertySetter> properties;
    std::vector<OutletRequirement> requiredOutlets;
    std::vector<PrototypeRequirement> requiredPrototypes;
    std::vector<ControllerReference> requiredScenes;
    std::vector<ControllerReference> requiredSegues;
};

class ClassRegistry {
public:
    static ClassRegistry& shared();

    void add(ClassInfo info);
    const ClassInfo* find(const std::string& name) const;
    // A new object of the named class, or null for an unknown class.
    std::shared_ptr<Object> create(const std::string& name) const;

    // These walk the superclass chain from the object's dynamic class (or the
    // class named by `className`, which must be that same class). They return
    // false when the object's class is not registered as itself, no class in
    // the chain knows the name, or the value did not fit.
    bool setOutlet(Object& owner, const std::string& outlet, const std::shared_ptr<Object>& value) const;
    bool performAction(Object& target, const std::string& selector, const std::shared_ptr<Object>& sender) const;
    bool respondsToSelector(const Object& target, const std::string& selector) const;
    // Says on standard error, in one line naming the target's class and the
    // selector, that the target does not answer an action it was given.
    static void reportUnansweredAction(const Object& target, const std::string& selector);
    bool setProperty(Object& object, const std::string& className, const std::string& property,
                     const std::string& value) const;
    // The object's class and its superclasses, its own first; empty when its
    // class is not registered as itself.
    std::vector<const ClassInfo*> lineage(const Object& object) const;

private:
    ClassRegistry() = default;
    template <class Visit>
    bool walk(const Object& object, const std::string& className, Visit visit) const;
    std::map<std::string, ClassInfo> classes_;
};

// Registers class T under its own name, with Base (a class T derives from) as
// its registered superclass, or with none when Base is void:
//   ClassBuilder<Feed, TableViewController>()
//       .outlet("newSketchButton", &Feed::newSketchButton).action("upvote:", &Feed::upvote).add();
template <class T, class Base = void>
class ClassBuilder {
public:
    ClassBuilder() {
        info_.name = StringFromClass<T>();
        info_.type = &typeid(T);
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>, "a class registers a class it derives from as its superclass");
            info_.superclassName = StringFromClass<Base>();
            info_.superclassType = &typeid(Base);
        }
        if constexpr (std::is_default_constructible_v<T>) info_.create = [] { return std::make_shared<T>(); };
    }

    ClassBuilder& factory(std::function<std::shared_ptr<Object>()> create) {
        info_.create = std::move(create);
        return *this;
    }

    template <class V>
    ClassBuilder& outlet(const std::string& name, std::weak_ptr<V> T::*field) {
        info_.outlets[name] = [field](Object& owner, const std::shared_ptr<Object>& value) {
            static_cast<T&>(owner).*field = std::dynamic_pointer_cast<V>(value);
        };
        return *this;
    }

    // An outlet the class's code uses without checking: the template load
    // refuses a scene that leaves it unconnected.
    template <class V>
    ClassBuilder& requiredOutlet(const std::string& name, std::weak_ptr<V> T::*field) {
        outlet(name, field);
        info_.requiredOutlets.push_back({name, StringFromClass<V>(), [field](const Object& owner) {
                                             return !(static_cast<const T&>(owner).*field).expired();
                                         }});
        return *this;
    }

    // A prototype of the scene's root table or grid that the class dequeues,
    // with the parts its code uses without checking.
    ClassBuilder& requiredPrototype(const std::string& reuseIdentifier, std::vector<PrototypePart> parts = {}) {
        info_.requiredPrototypes.push_back({reuseIdentifier, std::move(parts)});
        return *this;
    }

    // A scene the class's code makes by its identifier
    // (instantiateViewControllerWithIdentifier) and uses as a C.
    template <class C>
    ClassBuilder& requiredScene(const std::string& identifier) {
        info_.requiredScenes.push_back(controllerReference<C>(identifier));
        return *this;
    }

    // A segue of the class's scene that its code relies on by identifier (it
    // performs it, or hands its destination, a C, what it needs in
    // prepareForSegue).
    template <class C>
    ClassBuilder& requiredSegue(const std::string& identifier) {
        info_.requiredSegues.push_back(controllerReference<C>(identifier));
        return *this;
    }

    ClassBuilder& action(const std::string& selector, void (T::*method)(const std::shared_ptr<Object>&)) {
        info_.actions[selector] = [method](Object& target, const std::shared_ptr<Object>& sender) {
            (static_cast<T&>(target).*method)(sender);
        };
        return *this;
    }

    ClassBuilder& property(const std::string& name, std::function<bool(T&, const std::string&)> setter) {
        info_.properties[name] = [setter](Object& object, const std::string& value) {
            return setter(static_cast<T&>(object), value);
        };
        return *this;
    }

    void add() { ClassRegistry::shared().add(std::move(info_)); }

private:
    ClassInfo info_;
};

}  // namespace ui
