// The JSON reader every outside text goes through (server replies, sample
// data), with the promises it makes about what it gives.

#include "fuzz/FuzzSupport.h"
#include "platform/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::bytes(data, size);
    fuzz::checkJsonVerdict(text, ui::parseJson(text));
    return 0;
}
