/*
 * Measures seconds since construction on the steady clock, so changes to the system's time of day
 * don't disturb it.
 */
#include "platform/runtime/Clock.h"

#include <chrono>

namespace ui {

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : start_(steadySeconds()) {}

double RealClock::now() const { return steadySeconds() - start_; }

}  // namespace ui
