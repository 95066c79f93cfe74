/*
 * Decides which wheels a picker has and computes the date a turn leads to. The wheels come from
 * cutting the time pattern into runs of equal letters and keeping those for hour, minute and half
 * day. A turn is worked out on the start of the date's minute in whole seconds, checked for
 * direction and range, and only then given back its seconds. Nothing is stored between calls.
 */
#include "platform/ui/controls/DatePickerColumns.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>

namespace plat {

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 3600;
// An int, unlike the two above, because QTime::addSecs takes one.
constexpr int kHalfDay = 12 * 3600;

// Other characters, such as the s of seconds or a colon, have no kind and so get no wheel.
std::optional<DatePickerColumnKind> timeKindOf(QChar letter) {
    switch (letter.unicode()) {
    case 'h':
    case 'H':
    case 'k':
    case 'K':
        return DatePickerColumnKind::Hour;
    case 'm':
        return DatePickerColumnKind::Minute;
    case 'a':
    case 'b':
    case 'B':
        return DatePickerColumnKind::HalfDay;
    default:
        return std::nullopt;
    }
}

// The hour, minute and AM/PM fields of a time pattern, in its order; text in quotes is no field.
std::vector<DatePickerColumn> timeColumns(const QString& pattern) {
    std::vector<DatePickerColumn> columns;
    // A kind is taken once, at its first field, since the picker looks its wheels up by kind.
    auto has = [&columns](DatePickerColumnKind kind) {
        for (const DatePickerColumn& c : columns)
            if (c.kind == kind)
                return true;
        return false;
    };
    bool quoted = false;
    // Goes run by run: "h:mm a" splits into h, a colon, mm, a space and a, which gives the columns
    // "h", "mm" and "a".
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // A doubled quote flips this twice and so changes nothing.
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < pattern.size() && pattern[end] == c)
            ++end;
        if (!quoted)
            if (const auto kind = timeKindOf(c); kind && !has(*kind))
                columns.push_back({*kind, pattern.mid(i, end - i)});
        i = end;
    }
    // A pattern without an hour or a minute, an empty one included, falls back to a 24-hour clock,
    // and an AM/PM field found on the way is dropped.
    if (!has(DatePickerColumnKind::Hour) || !has(DatePickerColumnKind::Minute))
        return {{DatePickerColumnKind::Hour, QStringLiteral("HH")},
                {DatePickerColumnKind::Minute, QStringLiteral("mm")}};
    return columns;
}

qint64 localMinuteSeconds(QDate day, QTime time) {
    return QDateTime(day, time, Qt::LocalTime).toSecsSinceEpoch();
}

} // namespace

std::vector<DatePickerColumn> datePickerColumns(int mode, const QString& timePattern) {
    const DatePickerColumn day{DatePickerColumnKind::Day, QStringLiteral("EEE MMM d")};
    switch (mode) {
    case 0:
        return timeColumns(timePattern);
    case 1:
        return {{DatePickerColumnKind::Day, QStringLiteral("EEE MMM d, y")}};
    default:
        break;
    }
    std::vector<DatePickerColumn> columns{day};
    for (const DatePickerColumn& c : timeColumns(timePattern))
        columns.push_back(c);
    return columns;
}

std::optional<Date> turnedDate(const Date& date, DatePickerColumnKind kind, int steps) {
    if (!date.isValid())
        return std::nullopt;
    const double seconds = date.unixSeconds();
    // Floor, not truncation, so that dates before 1970 work too: -30 s gives a minute start of -60
    // and 30 s kept, never a negative rest.
    const double minuteStart = std::floor(seconds / 60.0) * 60.0;
    const double kept = seconds - minuteStart;
    const auto start = qint64(minuteStart);
    qint64 next = start;
    switch (kind) {
    case DatePickerColumnKind::Day:
        // Counted on the local calendar, because a day on which the clocks change is not 86400 s
        // long.
        next =
            QDateTime::fromSecsSinceEpoch(start, Qt::LocalTime).addDays(steps).toSecsSinceEpoch();
        break;
    case DatePickerColumnKind::Hour:
        // Counted in elapsed time: where the clocks change, the hour shown may skip or repeat, but
        // the date still moves on.
        next = start + qint64(steps) * kHour;
        break;
    case DatePickerColumnKind::Minute:
        next = start + qint64(steps) * kMinute;
        break;
    case DatePickerColumnKind::HalfDay: {
        // The other half of the same day, at the same time on the clock; a day has two.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(start, Qt::LocalTime);
        const bool afternoon = at.time().hour() >= 12;
        // Zero steps give the date itself, which the middle row needs for its text.
        if (steps == 0)
            break;
        // From 15:00 only a step back is possible, from 09:00 only a step on. This also keeps
        // addSecs below from wrapping round midnight: 09:30 becomes 21:30 on the same date.
        if (std::abs(steps) > 1 || afternoon == (steps > 0))
            return std::nullopt;
        const QTime other = at.time().addSecs(steps > 0 ? kHalfDay : -kHalfDay);
        next = QDateTime(at.date(), other, Qt::LocalTime).toSecsSinceEpoch();
        break;
    }
    }
    // A step that would not move the way it points (or not at all) is none.
    if ((steps > 0 && next <= start) || (steps < 0 && next >= start))
        return std::nullopt;
    // Only the minute is compared, so the last minute of 9999 is still allowed with its seconds.
    if (next < localMinuteSeconds(QDate(1, 1, 1), QTime(0, 0)) ||
        next > localMinuteSeconds(QDate(9999, 12, 31), QTime(23, 59)))
        return std::nullopt;
    return Date::fromUnixSeconds(double(next) + kept);
}

} // namespace plat
