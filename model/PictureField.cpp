#include "model/PictureField.h"

#include <array>
#include <cstdint>

std::mutex& PictureField::mutex() const {
    // Enough that the worker and the interface thread rarely meet on one.
    // Never destroyed: a picture load on the worker may still set a field
    // while the process exits.
    static auto* const mutexes = new std::array<std::mutex, 64>;
    // Fields lie at least 16 bytes apart; the low bits say nothing.
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    return (*mutexes)[(address >> 4) % mutexes->size()];
}
