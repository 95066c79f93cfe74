#pragma once

#include "platform/foundation/Date.h"

#include <QString>

#include <optional>
#include <vector>

namespace plat {

// What one wheel of the date picker turns: the day (the same local time on another calendar
// day), the hour, the minute, or the half of the day (AM/PM, twelve hours).
enum class DatePickerColumnKind { Day, Hour, Minute, HalfDay };

// One wheel: what it turns and the date pattern its rows are written in.
struct DatePickerColumn {
    DatePickerColumnKind kind;
    QString pattern;
    bool operator==(const DatePickerColumn&) const = default;
};

// The wheels for a mode (0 time, 1 date, 2 date and time; see DatePickerMode), left to right.
// The time wheels follow the locale's short time pattern (timePattern, "h:mm a" in en_US,
// "HH:mm" in de_DE): its hour, its minute and its AM/PM field each become a wheel, in the
// pattern's order and letters, so that together they read as the time text does. The day wheel
// reads as the date text "EEE MMM d" (with the year, "y", when it is the only wheel).
std::vector<DatePickerColumn> datePickerColumns(int mode, const QString& timePattern);

// The date moved by steps turns of a wheel (negative: back), the seconds below the minute
// kept. Every step moves the date the way it points: a day is the same local time one calendar
// day on (Dec 31 to Jan 1, Feb 28 to Feb 29 or Mar 1), an hour 3600 s and a minute 60 s, each
// carrying into the wheels beside it; the half of the day turns from the morning to the same
// time in the afternoon and back, within the day, as the AM/PM wheel of a phone does. None when
// there is no such step, or when the minute would leave the picker's range (year 1 to 9999,
// local time).
std::optional<Date> turnedDate(const Date& date, DatePickerColumnKind kind, int steps);

} // namespace plat
