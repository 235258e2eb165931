#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace ui {

// The positions of an object's members by key, so a parser can tell a
// repeated key in logarithmic time instead of searching all members. An
// ordered index, not a hash table: keys come from the network, and a sender
// who makes every key collide must not make parsing quadratic again.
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
    // a short search is cheaper than indexing every key.
    static constexpr std::size_t kSearchedMembers = 8;

    // Key to position, once the object is larger than kSearchedMembers.
    std::map<std::string, std::size_t, std::less<>> positions_;
};

}  // namespace ui
