// What the account manager does with a reply body the sketch server sent:
// prints it, parses it and reads its "result", and for a login its "user_id".
// The printed line is checked to be safe for a terminal.

#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Console.h"
#include "platform/core/Utf8.h"
#include "server/AccountManager.h"

namespace {

// Valid UTF-8 without control characters but newline and tab: no C0 control,
// no DEL, no C1 control (U+0080 to U+009F, encoded C2 80 to C2 9F).
void checkPrintable(std::string_view line) {
    if (ui::toValidUtf8(line) != line) fuzz::finding("a reply was printed as invalid UTF-8");
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool c0 = byte < 0x20 && byte != '\n' && byte != '\t';
        const bool c1 = byte == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0x9F;
        if (c0 || byte == 0x7F || c1) fuzz::finding("a reply was printed with a control character in it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ui::Console::setSink(checkPrintable);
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
