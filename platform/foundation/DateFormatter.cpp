/*
 * Formats and parses dates through ICU, with the locale and time zone taken from the environment
 * unless the caller sets them. The setters only record a choice and drop the ICU formatter held;
 * the next formatting, parsing or pattern query builds it again from the recorded choices. That
 * cache is filled from const methods without a lock, so one DateFormatter must not be used by two
 * threads at once. The static localizedStringFromDate keeps its formatters per thread for this
 * reason too.
 */
#include "platform/foundation/DateFormatter.h"

#include "platform/foundation/Log.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace plat {
namespace {

// QString and ICU both hold UTF-16, so the units are copied unconverted and a length means the
// same on both sides.
icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString environment(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

// "de_DE.UTF-8" and "de_DE@euro" name the ICU locale "de_DE".
QString localeFromPosix(QString name) {
    // Cutting at the dot also takes a modifier behind the codeset: "de_DE.UTF-8@euro" becomes
    // "de_DE" here. The second cut serves names without a codeset.
    const qsizetype cut = name.indexOf(u'.');
    if (cut >= 0)
        name.truncate(cut);
    const qsizetype at = name.indexOf(u'@');
    if (at >= 0)
        name.truncate(at);
    return name;
}

// ICU reports an error here for an ID it cannot resolve, whereas createTimeZone would quietly hand
// back a zone that behaves as GMT.
bool isKnownZone(const icu::UnicodeString& id) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString canonical;
    icu::TimeZone::getCanonicalID(id, canonical, status);
    return U_SUCCESS(status);
}

icu::DateFormat::EStyle icuStyle(DateFormatterStyle style) {
    switch (style) {
    case DateFormatterStyle::Short:
        return icu::DateFormat::kShort;
    case DateFormatterStyle::Medium:
        return icu::DateFormat::kMedium;
    case DateFormatterStyle::Long:
        return icu::DateFormat::kLong;
    case DateFormatterStyle::Full:
        return icu::DateFormat::kFull;
    case DateFormatterStyle::None:
        // None leaves its half out, so that a style pair can give a date alone or a time alone.
        break;
    }
    return icu::DateFormat::kNone;
}

} // namespace

Locale Locale::currentLocale() {
    QString name;
    // A variable that is set but empty counts as unset: with LC_ALL empty and LANG "de_DE.UTF-8",
    // the name comes from LANG.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        name = environment(variable);
        if (!name.isEmpty())
            break;
    }
    // The codeset must go before the comparison, so that "C.UTF-8" is recognised as "C" too.
    name = localeFromPosix(name);
    if (name.isEmpty() || name == QStringLiteral("C") || name == QStringLiteral("POSIX"))
        name = QStringLiteral("en_US_POSIX");
    return withIdentifier(name);
}

Locale Locale::withIdentifier(const QString& identifier) {
    Locale locale;
    locale.m_id = identifier;
    return locale;
}

TimeZone TimeZone::systemTimeZone() {
    // Asks whether TZ is set, not whether it has text: an empty TZ means UTC, an absent one means
    // the host's zone.
    if (qEnvironmentVariableIsSet("TZ")) {
        QString name = environment("TZ");
        if (name.startsWith(u':'))
            name.remove(0, 1);
        // TZ may name a zone file: the zone is the path below the zone folder.
        const qsizetype zoneinfo = name.indexOf(QStringLiteral("zoneinfo/"));
        // 9 is the length of "zoneinfo/": "/usr/share/zoneinfo/Europe/Berlin" becomes
        // "Europe/Berlin".
        if (zoneinfo >= 0)
            name = name.mid(zoneinfo + 9);
        if (name.isEmpty())
            return withName(QStringLiteral("UTC")); // an empty TZ means UTC to the C library
        if (isKnownZone(toIcu(name)))
            return withName(name);
    }
    // No TZ, or a rule string ICU has no name for: the zone the host's C library uses.
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (host)
        host->getID(id);
    return withName(id.isEmpty() ? QStringLiteral("UTC") : fromIcu(id));
}

TimeZone TimeZone::forSecondsFromGMT(int seconds) {
    if (seconds == 0)
        return withName(QStringLiteral("GMT"));
    // The sign is written apart, so the divisions work on a positive number: -12600 gives 3 hours
    // and 30 minutes, "GMT-03:30". Seconds beyond a whole minute are dropped.
    const int magnitude = std::abs(seconds);
    return withName(QStringLiteral("GMT%1%2:%3")
                        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                        .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0')));
}

// The name is not checked here. ICU looks it up when a formatter is built, and treats one it does
// not know as GMT.
TimeZone TimeZone::withName(const QString& name) {
    TimeZone zone;
    zone.m_name = name;
    return zone;
}

// The recorded choices and the ICU formatter built from them. Whatever changes a choice must call
// invalidate(), or the old formatter stays in use.
struct DateFormatter::Private {
    Locale locale = Locale::currentLocale();
    TimeZone zone = TimeZone::systemTimeZone();
    QString pattern;
    DateFormatterStyle dateStyle = DateFormatterStyle::None;
    DateFormatterStyle timeStyle = DateFormatterStyle::None;
    mutable std::unique_ptr<icu::DateFormat> format; // made when first needed

    void invalidate() { format.reset(); }

    // Gives the held formatter or builds it; a pattern wins over the styles. Null when neither is
    // set or ICU refuses the pattern. The pointer belongs to this object and is good only until
    // the next invalidate().
    icu::DateFormat* formatter() const {
        if (format)
            return format.get();
        const icu::Locale icuLocale(locale.identifier().toUtf8().constData());
        std::unique_ptr<icu::DateFormat> made;
        if (!pattern.isEmpty()) {
            UErrorCode status = U_ZERO_ERROR;
            auto simple =
                std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), icuLocale, status);
            if (U_FAILURE(status)) {
                logError(QStringLiteral("cannot use the date pattern \"%1\": %2")
                             .arg(pattern, QString::fromLatin1(u_errorName(status))));
                // Nothing is kept on failure, so each later use tries the pattern again and logs
                // again.
                return nullptr;
            }
            made = std::move(simple);
        } else if (dateStyle != DateFormatterStyle::None || timeStyle != DateFormatterStyle::None) {
            made.reset(icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle),
                                                               icuStyle(timeStyle), icuLocale));
        }
        if (!made)
            return nullptr;
        // ICU takes ownership of the zone, so it is not deleted here.
        made->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(zone.name())));
        // Parsing is strict: under ICU's lenient default, 30 February would roll over into March
        // instead of failing.
        made->setLenient(false);
        format = std::move(made);
        return format.get();
    }
};

DateFormatter::DateFormatter() : d(std::make_unique<Private>()) {}

// Defined here, where Private is a complete type, as the unique_ptr needs it to be to delete it.
DateFormatter::~DateFormatter() = default;

void DateFormatter::setLocale(const Locale& locale) {
    d->locale = locale;
    d->invalidate();
}

void DateFormatter::setTimeZone(const TimeZone& zone) {
    d->zone = zone;
    d->invalidate();
}

// The styles keep their values beneath a pattern, so setting an empty pattern brings them back
// into force.
void DateFormatter::setDateFormat(const QString& pattern) {
    d->pattern = pattern;
    d->invalidate();
}

// A style replaces the pattern, as a style and a pattern are two ways to say one thing.
void DateFormatter::setDateStyle(DateFormatterStyle style) {
    d->dateStyle = style;
    d->pattern.clear();
    d->invalidate();
}

void DateFormatter::setTimeStyle(DateFormatterStyle style) {
    d->timeStyle = style;
    d->pattern.clear();
    d->invalidate();
}

QString DateFormatter::dateFormat() const {
    if (!d->pattern.isEmpty())
        return d->pattern;
    icu::DateFormat* format = d->formatter();
    // Every formatter ICU makes for a locale's styles is a pattern formatter.
    if (!format || format->getDynamicClassID() != icu::SimpleDateFormat::getStaticClassID())
        return QString();
    icu::UnicodeString pattern;
    static_cast<icu::SimpleDateFormat*>(format)->toPattern(pattern);
    return fromIcu(pattern);
}

QString DateFormatter::stringFromDate(const Date& date) const {
    if (!date.isValid())
        return QString();
    icu::DateFormat* format = d->formatter();
    if (!format)
        return QString();
    icu::UnicodeString out;
    // A UDate counts milliseconds since 1970 as a double, so 1.5 seconds goes in as 1500;
    // dateFromString divides by the same 1000.
    format->format(static_cast<UDate>(date.unixSeconds() * 1000.0), out);
    return fromIcu(out);
}

std::optional<Date> DateFormatter::dateFromString(const QString& text) const {
    icu::DateFormat* format = d->formatter();
    if (!format || text.isEmpty())
        return std::nullopt;
    const icu::UnicodeString input = toIcu(text);
    icu::ParsePosition position(0);
    // A failed parse returns 0, which is also the valid instant 1970-01-01, so success is judged
    // by the position alone.
    const UDate parsed = format->parse(input, position);
    // The whole text must be a date, not only its beginning.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return Date::fromUnixSeconds(parsed / 1000.0);
}

QString DateFormatter::localizedStringFromDate(const Date& date, DateFormatterStyle dateStyle,
                                               DateFormatterStyle timeStyle) {
    // Making an ICU formatter costs several times the formatting itself, and a list's rows
    // format one date after another in the same few styles: each thread keeps one formatter a
    // style pair, made anew when the locale or the time zone is no longer the one it has.
    struct Kept {
        QString locale;
        QString zone;
        std::unique_ptr<DateFormatter> formatter;
    };
    constexpr std::size_t kStyles = 5;
    thread_local std::array<Kept, kStyles * kStyles> kept;
    const auto index = [](DateFormatterStyle style) {
        return std::min(static_cast<std::size_t>(style), kStyles - 1);
    };
    // One slot for each pair, 25 in all: Short (1) with Medium (2) is slot 1 * 5 + 2 = 7. A style
    // value out of range is held to the last index, so it cannot leave the array.
    Kept& slot = kept[index(dateStyle) * kStyles + index(timeStyle)];
    // Read from the environment on each call, which is how a change of LANG or TZ reaches a
    // formatter already kept.
    const Locale locale = Locale::currentLocale();
    const TimeZone zone = TimeZone::systemTimeZone();
    if (!slot.formatter || slot.locale != locale.identifier() || slot.zone != zone.name()) {
        slot.formatter = std::make_unique<DateFormatter>();
        slot.formatter->setLocale(locale);
        slot.formatter->setTimeZone(zone);
        slot.formatter->setDateStyle(dateStyle);
        slot.formatter->setTimeStyle(timeStyle);
        slot.locale = locale.identifier();
        slot.zone = zone.name();
    }
    return slot.formatter->stringFromDate(date);
}

} // namespace plat
