/*
 * Holds one clock state for the process behind a mutex, either the system clock plus an offset or
 * a fixed instant while frozen, and has each Clock method keep the lock throughout, so that mode
 * and value are read and changed together.
 */
#include "platform/foundation/Date.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace plat {
namespace {

struct ClockState {
    std::mutex mutex;
    double offset = 0.0; // added to the system clock while running
    bool frozen = false;
    double frozenAt = 0.0; // the time while frozen
};

ClockState& state() {
    static ClockState s;
    return s;
}

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

Date Clock::now() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return Date::fromUnixSeconds(s.frozen ? s.frozenAt : systemSeconds() + s.offset);
}

// With the system clock at 1000, setting 1500 stores an offset of 500; ten seconds later now()
// gives 1510.
void Clock::set(const Date& now) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.frozen)
        s.frozenAt = now.unixSeconds();
    else
        s.offset = now.unixSeconds() - systemSeconds();
}

void Clock::advance(TimeInterval seconds) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.frozen)
        s.frozenAt += seconds;
    else
        s.offset += seconds;
}

void Clock::freeze(const Date& now) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.frozen = true;
    s.frozenAt = now.unixSeconds();
}

void Clock::reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // frozenAt may keep its old value: it is read only while frozen, and freeze() sets it anew.
    s.frozen = false;
    s.offset = 0.0;
}

bool Clock::isFrozen() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.frozen;
}

} // namespace plat
