/*
 * Converts between Unix seconds, civil date and time in UTC, and the ISO text form
 * "YYYY-MM-DDTHH:MM:SSZ". Both directions go through a count of days since 1970-01-01, with the
 * second of the day handled apart. CivilCalendar and IsoDateReader each remember the last day they
 * met, so a run of times on one day skips the calendar arithmetic. Text or numbers that are
 * malformed or out of range give an empty optional, whereas writeIsoDate checks nothing and relies
 * on its caller.
 */
#include "platform/foundation/CivilTime.h"

#include <cmath>
#include <cstring>

namespace plat {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's algorithms).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounded down, not toward zero: year -1 gives era -1 and year 399 within it.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Gives the days before a month counted from March: January is month 10 there, and (153 * 10 +
    // 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that 365 divides evenly into years. The last term matters only on
    // the era's final day: 146096 - 100 + 4 - 1 = 145999 stays in year 399, where 146000 would
    // give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month formula turned round: day 306 gives 1532 / 153 = 10, which is January, and then
    // day 306 - 306 + 1 = 1.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// A leap second written at the end of the last year falls on the year after it, whose dates no
// list holds (the printer could not write it back): the first second after the list's years.
constexpr double kEndOfListYears = double(daysFromCivil(kLastListYear + 1, 1, 1)) * 86400.0;

// Checks the upper end only; the lower end is the year test in parseIsoDate. An empty value passes
// through.
std::optional<double> inListYears(std::optional<double> seconds) {
    if (seconds && *seconds >= kEndOfListYears)
        return std::nullopt;
    return seconds;
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The second of the day that "HH:MM:SS" at text tells, as toUnixSeconds takes it (a leap
// second too); none for other text.
std::optional<unsigned> secondOfDay(const char* text) {
    // Reads eight characters without a length check, so the caller must know that they are there.
    unsigned parts[3];
    for (int i = 0; i < 3; ++i) {
        // Unsigned, so a character below '0' wraps to a huge number and the one test against 9
        // refuses both sides.
        const unsigned tens = unsigned(text[3 * i]) - '0', ones = unsigned(text[3 * i + 1]) - '0';
        if (tens > 9 || ones > 9 || (i < 2 && text[3 * i + 2] != ':'))
            return std::nullopt;
        parts[i] = tens * 10 + ones;
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 60)
        return std::nullopt;
    // 23:59:60 gives 86400, which is the first second of the next day.
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// The value must be below 100, else the first character is no digit.
void twoDigits(unsigned value, char* out) {
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
}

} // namespace

std::optional<CivilTime> CivilTime::fromUnixSeconds(double unixSeconds) {
    // Each call makes a new calendar, so no day is remembered; for many times in a row, keep one
    // CivilCalendar.
    return CivilCalendar().civilTime(unixSeconds);
}

std::optional<CivilTime> CivilCalendar::civilTime(double unixSeconds) {
    // The bound keeps the cast to 64 bits in range. The test is negated because a comparison with
    // NaN is false.
    if (!(std::abs(unixSeconds) < 1e15)) // also NaN
        return std::nullopt;
    const auto whole = static_cast<std::int64_t>(std::floor(unixSeconds));
    std::int64_t days = whole / 86400;
    std::int64_t rest = whole % 86400;
    // Division rounds toward zero, so times before 1970 need a step back: -1 gives day 0 and rest
    // -1, which become day -1 and rest 86399, or 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    if (days != m_days) {
        civilFromDays(days, m_date.year, m_date.month, m_date.day);
        m_days = days;
    }
    CivilTime t = m_date;
    const auto secondOfDay = static_cast<unsigned>(rest);
    t.hour = secondOfDay / 3600;
    t.minute = secondOfDay % 3600 / 60;
    t.second = secondOfDay % 60;
    return t;
}

std::optional<double> CivilTime::toUnixSeconds() const {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr unsigned kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table, so the order of these conditions matters.
    if (month < 1 || month > 12 || day < 1 ||
        day > kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0) || hour > 23 || minute > 59 ||
        second > 60)
        return std::nullopt;
    const std::int64_t days = daysFromCivil(year, month, day);
    return static_cast<double>(days) * 86400.0 +
           static_cast<double>(hour * 3600 + minute * 60 + second);
}

// Writes exactly 20 characters and no terminating zero. The year must lie in 0 to 9999, as it goes
// out in two pairs: 2024 is 20 and 24.
void writeIsoDate(const CivilTime& time, char* out) {
    const auto year = static_cast<unsigned>(time.year);
    twoDigits(year / 100, out);
    twoDigits(year % 100, out + 2);
    out[4] = '-';
    twoDigits(time.month, out + 5);
    out[7] = '-';
    twoDigits(time.day, out + 8);
    out[10] = 'T';
    twoDigits(time.hour, out + 11);
    out[13] = ':';
    twoDigits(time.minute, out + 14);
    out[16] = ':';
    twoDigits(time.second, out + 17);
    out[19] = 'Z';
}

std::optional<double> parseIsoDate(const char* begin, const char* end) {
    // The form every writer of the list files writes, read at a glance.
    if (end - begin == kIsoDateLength && begin[4] == '-' && begin[7] == '-' && begin[10] == 'T' &&
        begin[13] == ':' && begin[16] == ':' && begin[19] == 'Z') {
        auto digits = [begin](int at, int n, unsigned& out) {
            out = 0;
            for (int k = at; k < at + n; ++k) {
                const unsigned d = unsigned(begin[k]) - '0';
                if (d > 9)
                    return false;
                out = out * 10 + d;
            }
            return true;
        };
        unsigned year, month, day, hour, minute, second;
        // A character that is no digit leads on to the more tolerant reading below, not straight
        // to a refusal.
        if (digits(0, 4, year) && digits(5, 2, month) && digits(8, 2, day) && digits(11, 2, hour) &&
            digits(14, 2, minute) && digits(17, 2, second)) {
            // The upper end needs no year test here, since inListYears refuses times past the last
            // list year.
            if (year < kFirstListYear)
                return std::nullopt;
            return inListYears(CivilTime{year, month, day, hour, minute, second}.toUnixSeconds());
        }
    }
    while (begin < end && isAsciiSpace(*begin))
        ++begin;
    while (end > begin && isAsciiSpace(end[-1]))
        --end;
    const char* p = begin;
    // Stops at maxDigits, so a third digit in a two-digit field is left for expect, which refuses
    // it.
    auto number = [&](int minDigits, int maxDigits, std::int64_t& out) {
        int digits = 0;
        out = 0;
        while (p < end && *p >= '0' && *p <= '9' && digits < maxDigits) {
            out = out * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        return digits >= minDigits;
    };
    auto expect = [&](char c) {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    };
    std::int64_t year, month, day, hour, minute, second;
    if (!number(1, 4, year) || !expect('-') || !number(2, 2, month) || !expect('-') ||
        !number(2, 2, day) || !expect('T') || !number(2, 2, hour) || !expect(':') ||
        !number(2, 2, minute) || !expect(':') || !number(2, 2, second))
        return std::nullopt;
    // A fraction is read and dropped: 12:00:00.9 counts as 12:00:00. Eighteen digits still fit in
    // 64 bits; a longer fraction fails at the 'Z'.
    if (expect('.')) {
        std::int64_t ignored;
        if (!number(1, 18, ignored))
            return std::nullopt;
    }
    if (!expect('Z') || p != end || year < kFirstListYear || year > kLastListYear)
        return std::nullopt;
    const CivilTime t{year,
                      static_cast<unsigned>(month),
                      static_cast<unsigned>(day),
                      static_cast<unsigned>(hour),
                      static_cast<unsigned>(minute),
                      static_cast<unsigned>(second)};
    return inListYears(t.toUnixSeconds());
}

std::optional<double> IsoDateReader::read(const char* begin, const char* end) {
    const bool usualForm = end - begin == kIsoDateLength && begin[10] == 'T' && begin[19] == 'Z';
    // Text that starts like the last accepted date has a valid day already, so only the time is
    // read. A time that secondOfDay refuses goes on to parseIsoDate, which decides.
    if (usualForm && m_known && std::memcmp(begin, m_day, sizeof m_day) == 0)
        if (const std::optional<unsigned> second = secondOfDay(begin + 11))
            return inListYears(m_dayStart + *second);
    const std::optional<double> seconds = parseIsoDate(begin, end);
    if (seconds && usualForm)
        if (const std::optional<unsigned> second = secondOfDay(begin + 11)) {
            std::memcpy(m_day, begin, sizeof m_day);
            // Taking off the second of the day leaves the midnight that starts the written day,
            // also for a leap second, where 23:59:60 takes off 86400.
            m_dayStart = *seconds - *second;
            m_known = true;
        }
    return seconds;
}

} // namespace plat
