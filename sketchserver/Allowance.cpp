/*
 * Checks a requested amount against the total and the address's share, and changes both counts
 * together or neither.
 */
#include "sketchserver/Allowance.h"

namespace sketchserver {

bool Allowance::take(const std::string& address, std::size_t amount) {
    if (taken_ + amount > total_) return false;
    // Looked up without inserting, so a refused address leaves no entry behind.
    const auto found = byAddress_.find(address);
    const std::size_t fromThere = found == byAddress_.end() ? 0 : found->second;
    if (fromThere + amount > perAddress_) return false;
    byAddress_[address] = fromThere + amount;
    taken_ += amount;
    return true;
}

void Allowance::give(const std::string& address, std::size_t amount) {
    const auto found = byAddress_.find(address);
    if (found == byAddress_.end()) return;
    found->second -= amount;
    if (found->second == 0) byAddress_.erase(found);
    taken_ -= amount;
}

}  // namespace sketchserver
