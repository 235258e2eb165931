/*
 * Makes and checks argon2id password hashes through libsodium, with a process-wide semaphore
 * bounding how many run at once. Both make and verify hold a slot until they return, also when
 * make throws.
 */
#include "sketchserver/PasswordHash.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace sketchserver {

namespace {

std::counting_semaphore<>& hashingSlots() {
    static std::counting_semaphore<> slots(4);
    return slots;
}

// Holds one of the hashing slots while it lives.
class HashingSlot {
public:
    HashingSlot() { hashingSlots().acquire(); }
    ~HashingSlot() { hashingSlots().release(); }
    HashingSlot(const HashingSlot&) = delete;
    HashingSlot& operator=(const HashingSlot&) = delete;
};

}  // namespace

std::string PasswordHash::make(std::string_view password) {
    HashingSlot slot;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The array holds text ending in a zero byte, which crypto_pwhash_STRBYTES counts in, so it
    // converts straight to a string.
    return hash;
}

bool PasswordHash::verify(const std::string& hash, std::string_view password) {
    HashingSlot slot;
    // Salt and limits are read from the hash text itself, so hashes made with other limits still
    // verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// Takes no slot of its own: make takes one, and holding two per call could leave callers waiting
// for each other.
std::string PasswordHash::ofRandomPassword() {
    char password[32];
    randombytes_buf(password, sizeof password);
    // The length is passed along because random bytes may include a zero, which would end a C
    // string early.
    return make(std::string_view(password, sizeof password));
}

}  // namespace sketchserver
