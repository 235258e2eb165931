/*
 * Keeps the total and the per-address count in step, raising both only once both bounds allow it.
 */
#include "sketchserver/ConnectionLimits.h"

namespace sketchserver {

bool ConnectionLimits::admit(const std::string& address) {
    if (open_ >= total_) return false;
    std::size_t& fromThere = byAddress_[address];
    if (fromThere >= perAddress_) return false;
    ++fromThere;
    ++open_;
    return true;
}

void ConnectionLimits::release(const std::string& address) {
    const auto found = byAddress_.find(address);
    if (found == byAddress_.end()) return;
    // An address with no connections left is forgotten.
    if (--found->second == 0) byAddress_.erase(found);
    --open_;
}

}  // namespace sketchserver
