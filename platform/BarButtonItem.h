#pragma once

#include <memory>
#include <string>

#include "platform/Object.h"

namespace ui {

// An entry of a toolbar or navigation bar: a titled button with a target and
// action, or a flexible space that pushes its neighbours apart.
class BarButtonItem : public Object {
public:
    enum class Kind { Plain, Done, FlexibleSpace };

    BarButtonItem(Kind kind, std::string title, std::weak_ptr<Object> target, std::string action)
        : kind_(kind), title_(std::move(title)), target_(std::move(target)), action_(std::move(action)) {}
    static std::shared_ptr<BarButtonItem> flexibleSpace() {
        return std::make_shared<BarButtonItem>(Kind::FlexibleSpace, "", std::weak_ptr<Object>(), "");
    }

    Kind kind() const { return kind_; }
    const std::string& title() const { return title_; }
    std::shared_ptr<Object> target() const { return target_.lock(); }
    const std::string& action() const { return action_; }

private:
    Kind kind_;
    std::string title_;
    std::weak_ptr<Object> target_;
    std::string action_;
};

}  // namespace ui
