#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace ui {

// The positions of an object's members by key, so a parser can tell a
// repeated key in constant expected time instead of searching all members.
// The index holds positions only; each call is given the members, which only
// ever grow at their end.
class JsonMemberIndex {
public:
    using Members = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

    // Takes in the last of `members`, whose earlier ones the index has taken
    // in. When an earlier member has the same key, the index stays as it was
    // and the earlier member's position is the answer.
    std::optional<std::size_t> addLastMember(const Members& members);
    // Forgets every member, for the next object.
    void clear();

private:
    // Objects up to this size are searched; most records are this small, and
    // a short search is cheaper than hashing every key.
    static constexpr std::size_t kSearchedMembers = 8;
    static constexpr std::size_t kSmallestTable = 32;

    // Rebuilds the table at `size` slots (a power of two) from the first
    // `count` members.
    void rebuild(const Members& members, std::size_t size, std::size_t count);
    // The slot holding the member with `key`, else the empty slot where it
    // would go.
    std::size_t slotFor(const Members& members, std::string_view key) const;

    // Open addressing with linear probing, at most half full: each slot holds
    // a member's position plus one, or 0 when empty. Used once the object is
    // larger than kSearchedMembers.
    std::vector<std::size_t> slots_;
};

}  // namespace ui
