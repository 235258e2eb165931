/*
 * Turns a stream of parse events into a JSON tree, using a stack of open containers and no
 * recursion. A scalar event goes straight to place, which puts the value into the innermost open
 * container or, with none open, makes it the result. A closing event pops its container, builds
 * the finished array or object and hands it to place in turn, so values travel outwards until
 * takeValue moves the whole tree out.
 */
#include "platform/core/JsonTreeBuilder.h"

#include <iterator>
#include <utility>

namespace ui {

JsonTreeBuilder::JsonTreeBuilder(int maxDepth) : maxDepth_(static_cast<std::size_t>(maxDepth)) {}

bool JsonTreeBuilder::null() {
    place(nullptr);
    return true;
}

bool JsonTreeBuilder::boolean(bool value) {
    place(value);
    return true;
}

bool JsonTreeBuilder::number_integer(Json::number_integer_t value) {
    place(value);
    return true;
}

bool JsonTreeBuilder::number_unsigned(Json::number_unsigned_t value) {
    place(value);
    return true;
}

bool JsonTreeBuilder::number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
    place(value);
    return true;
}

bool JsonTreeBuilder::string(Json::string_t& value) {
    // Copied, not moved: the parser's token buffer then keeps its capacity.
    place(Json(value));
    return true;
}

bool JsonTreeBuilder::binary(Json::binary_t& value) {
    // Part of the event set; JSON text itself has no binary values.
    place(Json(std::move(value)));
    return true;
}

bool JsonTreeBuilder::start_object(std::size_t /*size*/) { return open(true); }

// The member is appended with a null value before the index looks at it, and taken off again if
// the name is known. In {"a":1,"b":2,"a":3} the third key sets member to 0, so 3 replaces 1 and
// the order stays a, b.
bool JsonTreeBuilder::key(Json::string_t& name) {
    Open& object = open_[depth_ - 1];
    object.members.emplace_back(name, nullptr);
    if (const auto earlier = object.index.addLastMember(object.members)) {
        object.members.pop_back();
        object.member = *earlier;
        keyRepeated_ = true;
    } else {
        object.member = object.members.size() - 1;
    }
    return true;
}

bool JsonTreeBuilder::end_object() {
    // close lowers depth_ first, so place reaches the parent. The reference stays good because
    // place never grows open_.
    auto& members = close().members;
    place(Json::object_t(std::make_move_iterator(members.begin()), std::make_move_iterator(members.end())));
    return true;
}

bool JsonTreeBuilder::start_array(std::size_t /*size*/) { return open(false); }

bool JsonTreeBuilder::end_array() {
    auto& elements = close().elements;
    place(Json::array_t(std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end())));
    return true;
}

bool JsonTreeBuilder::parse_error(std::size_t /*position*/, const std::string& /*token*/,
                                  const nlohmann::detail::exception& /*error*/) {
    return false;
}

JsonTreeBuilder::Json JsonTreeBuilder::takeValue() { return std::move(value_); }

void JsonTreeBuilder::place(Json&& value) {
    if (depth_ == 0) {
        value_ = std::move(value);
        return;
    }
    Open& container = open_[depth_ - 1];
    if (container.isObject) {
        container.members[container.member].second = std::move(value);
    } else {
        container.elements.push_back(std::move(value));
    }
}

bool JsonTreeBuilder::open(bool isObject) {
    if (depth_ == maxDepth_) return false;
    // A slot is added only at a new greatest depth. The reference below is taken afterwards, since
    // growth may move the slots.
    if (depth_ == open_.size()) open_.emplace_back();
    Open& container = open_[depth_++];
    container.isObject = isObject;
    container.elements.clear();
    container.members.clear();
    container.index.clear();
    return true;
}

JsonTreeBuilder::Open& JsonTreeBuilder::close() { return open_[--depth_]; }

}  // namespace ui
