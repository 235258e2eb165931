// What the account manager does with a reply body the sketch server sent:
// prints it, parses it and reads its "result", and for a login its "user_id".
// The printed line is checked to be safe for a terminal.

#include <string>

#include <nlohmann/json.hpp>

#include "client/AccountManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Console.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ui::Console::setSink([](std::string_view line) { fuzz::checkSafeForTerminal(line, "a reply"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = fuzz::bytes(data, size);
    nlohmann::ordered_json reply;
    const bool success = AccountManager::readReply(body, AccountManager::kLoginMessages, reply);
    fuzz::checkJsonVerdict(body, reply);
    if (success) AccountManager::loginUserId(reply);
    return 0;
}
