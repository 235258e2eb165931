#include "platform/core/ClassRegistry.h"

#include "platform/core/Console.h"

namespace ui {

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(ClassInfo info) {
    // Copied first because info is moved from in the next statement. Adding a name again replaces
    // the earlier entry.
    std::string name = info.name;
    classes_[name] = std::move(info);
}

// The pointer stays valid as more classes are added, since map nodes do not move.
const ClassInfo* ClassRegistry::find(const std::string& name) const {
    auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : &found->second;
}

std::shared_ptr<Object> ClassRegistry::create(const std::string& name) const {
    const ClassInfo* info = find(name);
    // A class that is not default constructible has no create function unless its builder was
    // given a factory.
    if (!info || !info->create) return nullptr;
    return info->create();
}

template <class Visit>
bool ClassRegistry::walk(const Object& object, const std::string& className, Visit visit) const {
    std::string name = className.empty() ? object.className() : className;
    // Names drop the toolkit's namespace, so a toolkit class and a system
    // class may share one; only the registered type itself starts the walk.
    if (const ClassInfo* first = find(name); !first || !first->type || *first->type != typeid(object)) return false;
    // The chain is short; the bound guards against a registration cycle.
    const std::type_info* type = &typeid(object);
    for (int depth = 0; depth < 32 && !name.empty(); ++depth) {
        const ClassInfo* info = find(name);
        if (!info || (type && info->type && *info->type != *type)) return false;
        if (visit(*info)) return true;
        name = info->superclassName;
        type = info->superclassType;
    }
    return false;
}

std::vector<const ClassInfo*> ClassRegistry::lineage(const Object& object) const {
    std::vector<const ClassInfo*> classes;
    // The visitor returns false throughout to reach the end of the chain, so the result of walk
    // says nothing here and is ignored.
    walk(object, "", [&](const ClassInfo& info) {
        classes.push_back(&info);
        return false;
    });
    return classes;
}

bool ClassRegistry::setOutlet(Object& owner, const std::string& outlet, const std::shared_ptr<Object>& value) const {
    // The class nearest the object wins, so a subclass entry hides a superclass outlet of the same
    // name.
    return walk(owner, "", [&](const ClassInfo& info) {
        auto found = info.outlets.find(outlet);
        if (found == info.outlets.end()) return false;
        found->second(owner, value);
        return true;
    });
}

bool ClassRegistry::performAction(Object& target, const std::string& selector,
                                  const std::shared_ptr<Object>& sender) const {
    return walk(target, "", [&](const ClassInfo& info) {
        auto found = info.actions.find(selector);
        if (found == info.actions.end()) return false;
        found->second(target, sender);
        return true;
    });
}

bool ClassRegistry::respondsToSelector(const Object& target, const std::string& selector) const {
    return walk(target, "", [&](const ClassInfo& info) { return info.actions.count(selector) > 0; });
}

void ClassRegistry::reportUnansweredAction(const Object& target, const std::string& selector) {
    Console::printErrorLine("tenlines: " + target.className() + " does not answer the action \"" + selector + "\"");
}

bool ClassRegistry::setProperty(Object& object, const std::string& className, const std::string& property,
                                const std::string& value) const {
    return walk(object, className, [&](const ClassInfo& info) {
        auto found = info.properties.find(property);
        // A setter that rejects the value does not end the walk, so a superclass with a property
        // of the same name still gets to try it.
        return found != info.properties.end() && found->second(object, value);
    });
}

}  // namespace ui
