/*
 * Detects a repeated key by scanning while an object is small, then through a map filled in one
 * go.
 */
#include "platform/core/JsonMemberIndex.h"

namespace ui {

std::optional<std::size_t> JsonMemberIndex::addLastMember(const Members& members) {
    // There must be at least one member, or this would wrap.
    const std::size_t last = members.size() - 1;
    const std::string& key = members[last].first;
    if (last < kSearchedMembers) {
        for (std::size_t position = 0; position < last; ++position) {
            if (members[position].first == key) return position;
        }
        return std::nullopt;
    }
    // First reached by the ninth member (last is 8), which finds positions 0 to 7 entered.
    if (positions_.empty()) {
        // The searched members are distinct: each was checked on arrival.
        for (std::size_t position = 0; position < last; ++position) positions_.emplace(members[position].first, position);
    }
    const auto [found, added] = positions_.try_emplace(key, last);
    if (!added) return found->second;
    return std::nullopt;
}

void JsonMemberIndex::clear() { positions_.clear(); }

}  // namespace ui
