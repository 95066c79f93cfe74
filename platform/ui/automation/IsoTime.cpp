/*
 * Turns the time texts of scripts into Dates and quotes texts for messages. parseTime matches the
 * shape first, then checks the calendar values, and then resolves the zone, giving nothing as soon
 * as one stage fails.
 */
#include "platform/ui/automation/Lookup.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace plat::automation {

std::optional<Date> parseTime(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)"
                       R"((Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Seconds are optional and default to 0. QTime accepts 0 to 59 only, so a second of 60 is
    // refused below.
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    double fraction = 0;
    if (!m.captured(7).isEmpty())
        fraction = (QStringLiteral("0.") + m.captured(7)).toDouble();

    const QString zone = m.captured(8);
    QDateTime moment;
    if (zone.isEmpty()) {
        moment = QDateTime(date, time, Qt::LocalTime);
        // A local time that a daylight-saving change skips does not exist.
        if (!moment.isValid() || moment.date() != date || moment.time() != time)
            return std::nullopt;
    } else if (zone == u'Z') {
        moment = QDateTime(date, time, QTimeZone::utc());
    } else {
        // For "-05:30" the digits are "0530", giving 5 hours, 30 minutes and an offset of -19800
        // seconds, so 09:30-05:30 is 15:00 UTC. "+02" has two digits only, so its minutes are 0.
        const int sign = zone[0] == u'-' ? -1 : 1;
        const QString digits = zone.mid(1).remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        moment = QDateTime(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60)));
    }
    if (!moment.isValid())
        return std::nullopt;
    // The fraction is added here because toSecsSinceEpoch() yields whole seconds.
    return Date::fromUnixSeconds(double(moment.toSecsSinceEpoch()) + fraction);
}

// Backslashes are escaped as well as quotes, so a"b\c comes out as "a\"b\\c" and the closing quote
// stays unambiguous.
QString quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

} // namespace plat::automation
