#pragma once

#include "platform/foundation/Date.h"

#include <QString>

#include <memory>
#include <optional>

namespace plat {

// A locale by ICU name ("en_US"); currentLocale() comes from LC_ALL, LC_TIME, then LANG.
class Locale {
public:
    static Locale currentLocale();
    static Locale withIdentifier(const QString& identifier);
    QString identifier() const { return m_id; }

private:
    QString m_id;
};

// A time zone by Olson name; systemTimeZone() is TZ, else the system's.
class TimeZone {
public:
    static TimeZone systemTimeZone();
    static TimeZone forSecondsFromGMT(int seconds);
    static TimeZone withName(const QString& name);
    QString name() const { return m_name; }

private:
    QString m_name;
};

enum class DateFormatterStyle { None = 0, Short = 1, Medium = 2, Long = 3, Full = 4 };

// CLDR date formatting through ICU. A new formatter has the current locale and the device's
// time zone; a pattern or a style pair decides what it writes.
class DateFormatter {
public:
    DateFormatter();
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    void setLocale(const Locale& locale);
    void setTimeZone(const TimeZone& zone);
    void setDateFormat(const QString& pattern);
    void setDateStyle(DateFormatterStyle style);
    void setTimeStyle(DateFormatterStyle style);

    // The pattern set, or the one the locale gives for the styles set ("h:mm a" for en_US's
    // short time); empty when neither is set.
    QString dateFormat() const;

    QString stringFromDate(const Date& date) const; // empty for a NaN date
    std::optional<Date> dateFromString(const QString& text) const;

    static QString localizedStringFromDate(const Date& date, DateFormatterStyle dateStyle,
                                           DateFormatterStyle timeStyle);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace plat
