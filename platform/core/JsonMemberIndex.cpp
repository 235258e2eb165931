#include "platform/core/JsonMemberIndex.h"

#include <algorithm>
#include <functional>

namespace ui {

std::optional<std::size_t> JsonMemberIndex::addLastMember(const Members& members) {
    const std::size_t last = members.size() - 1;
    const std::string& key = members[last].first;
    if (last < kSearchedMembers) {
        for (std::size_t position = 0; position < last; ++position) {
            if (members[position].first == key) return position;
        }
        return std::nullopt;
    }
    if (2 * (last + 1) > slots_.size()) rebuild(members, std::max(kSmallestTable, 2 * slots_.size()), last);
    std::size_t& slot = slots_[slotFor(members, key)];
    if (slot != 0) return slot - 1;
    slot = last + 1;
    return std::nullopt;
}

void JsonMemberIndex::clear() { slots_.clear(); }

void JsonMemberIndex::rebuild(const Members& members, std::size_t size, std::size_t count) {
    slots_.assign(size, 0);
    for (std::size_t position = 0; position < count; ++position) {
        slots_[slotFor(members, members[position].first)] = position + 1;
    }
}

std::size_t JsonMemberIndex::slotFor(const Members& members, std::string_view key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(key) & mask;; slot = (slot + 1) & mask) {
        const std::size_t entry = slots_[slot];
        if (entry == 0 || members[entry - 1].first == key) return slot;
    }
}

}  // namespace ui
