#pragma once

#include <limits>

namespace plat {

// Seconds, as a double; may be NaN.
using TimeInterval = double;

// An absolute instant: seconds since 1970-01-01T00:00:00Z as a double. A default Date is NaN,
// "no date": every interval with it is NaN, and NaN is never greater than zero.
class Date {
public:
    Date() = default;
    static Date now(); // the device clock (Clock::now)
    static Date fromUnixSeconds(double seconds) { return Date(seconds); }

    double unixSeconds() const { return m_seconds; }
    bool isValid() const { return m_seconds == m_seconds; }
    // This instant minus the other, in seconds.
    TimeInterval timeIntervalSinceDate(const Date& other) const {
        return m_seconds - other.m_seconds;
    }
    Date addingTimeInterval(TimeInterval seconds) const { return Date(m_seconds + seconds); }

    friend bool operator==(const Date& a, const Date& b) { return a.m_seconds == b.m_seconds; }

private:
    explicit Date(double seconds) : m_seconds(seconds) {}
    double m_seconds = std::numeric_limits<double>::quiet_NaN();
};

// The one clock of the device. It runs with the system clock, shifted by an offset that tests
// and automation set; tests may also stop it. Safe to use from any thread.
class Clock {
public:
    static Date now();
    // Puts the clock at now: a running clock runs on from there, a frozen one stays there.
    static void set(const Date& now);
    static void advance(TimeInterval seconds);
    // Stands still at now until reset(); set() and advance() move it.
    static void freeze(const Date& now);
    static void reset(); // back to the system clock, running
    static bool isFrozen();
};

inline Date Date::now() {
    return Clock::now();
}

} // namespace plat
