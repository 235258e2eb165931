#pragma once

#include <string>
#include <string_view>

namespace sketchserver {

// Password hashes in libsodium's text form: argon2id with its interactive
// limits (64 MiB and two passes each). At most four hashes are worked out at
// once, so a burst of logins cannot take all the memory. sodium_init() must
// have succeeded first.
class PasswordHash {
public:
    // Throws std::runtime_error when memory runs out.
    static std::string make(std::string_view password);
    static bool verify(const std::string& hash, std::string_view password);
    // The hash of a random password nobody knows.
    static std::string ofRandomPassword();
};

}  // namespace sketchserver
