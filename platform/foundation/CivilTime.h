#pragma once

#include <cstdint>
#include <optional>

namespace plat {

// An instant as the calendar shows it in UTC, in whole seconds: what the list files and the
// log print, done with integer arithmetic alone (no time-zone or calendar object per date).
struct CivilTime {
    std::int64_t year;
    unsigned month, day, hour, minute, second;

    // The whole second an instant falls in (a fraction is dropped, towards the past); none
    // for NaN and for instants too far away to have a calendar year.
    static std::optional<CivilTime> fromUnixSeconds(double unixSeconds);
    // Seconds since 1970-01-01T00:00:00Z; none for a month, day or time that does not exist.
    std::optional<double> toUnixSeconds() const;
};

// Calendar dates of many instants, one after another: those of a list mostly fall on the day
// before them, whose date is then not worked out again.
class CivilCalendar {
public:
    std::optional<CivilTime> civilTime(double unixSeconds);

private:
    std::int64_t m_days = 0; // since 1970-01-01, of the date below
    CivilTime m_date{1970, 1, 1, 0, 0, 0};
};

// The years the list files hold dates of: four digits, as every reader of the format takes.
constexpr std::int64_t kFirstListYear = 1, kLastListYear = 9999;

// "YYYY-MM-DDTHH:MM:SSZ": 20 characters written at out. The year must lie in 1 to 9999.
void writeIsoDate(const CivilTime& time, char* out);
constexpr int kIsoDateLength = 20;

// "YYYY-MM-DDTHH:MM:SS[.fff]Z" with ASCII white space around it and a year of one to four
// digits, as libplist writes them: whole seconds, a fraction dropped. None for any other text,
// or a date outside the years 1 to 9999 (a leap second at the end of 9999 too).
std::optional<double> parseIsoDate(const char* begin, const char* end);

// parseIsoDate for many dates one after another: those of a list mostly fall on the day of the
// date before them, of which only the time is then read.
class IsoDateReader {
public:
    std::optional<double> read(const char* begin, const char* end);

private:
    char m_day[10] = {}; // "YYYY-MM-DD" of the day below, once one is read
    double m_dayStart = 0;
    bool m_known = false;
};

} // namespace plat
