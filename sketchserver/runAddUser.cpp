/*
 * Reads one password line, checks it, and stores the account with the password's hash, turning
 * each failure into a line on standard error and status 1.
 */
#include "sketchserver/runAddUser.h"

#include <cstdio>

#include "sketchserver/Limits.h"
#include "sketchserver/PasswordHash.h"
#include "sketchserver/TextChecks.h"

namespace sketchserver {

namespace {

// Answers the exit status itself, so a check can refuse and return in one statement.
int refuse(const char* reason) {
    std::fprintf(stderr, "tenlines-server: %s\n", reason);
    return 1;
}

}  // namespace

int runAddUser(SketchStore& store, const std::string& name, std::istream& input) {
    std::string password;
    std::getline(input, password);
    // Input that ends at once leaves the string empty, just as a blank line does.
    if (password.empty()) return refuse("no password: give it as one line on standard input");
    if (password.size() > limits::kPasswordBytes) return refuse("the password is over 1024 bytes");
    if (!isValidUtf8(password)) return refuse("the password is not UTF-8");
    std::optional<std::int64_t> id;
    try {
        id = store.addUser(name, PasswordHash::make(password));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tenlines-server: cannot add the account: %s\n", error.what());
        return 1;
    }
    // No id means the name is taken; other failures arrive as exceptions above.
    if (!id) {
        std::fprintf(stderr, "tenlines-server: a user named %s exists already\n", name.c_str());
        return 1;
    }
    std::printf("added user %s with user_id %lld\n", name.c_str(), static_cast<long long>(*id));
    return 0;
}

}  // namespace sketchserver
