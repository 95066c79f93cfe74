#include "platform/foundation/DateFormatter.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

using namespace plat;
using testing_support::ScopedEnv;

namespace {

const Date kSendTime = Date::fromUnixSeconds(1806226200.0); // 2027-03-28T09:30:00Z, a Sunday
const Date kYearsEnd = Date::fromUnixSeconds(1798718400.0); // 2026-12-31T12:00:00Z, a Thursday
const QString kNarrowSpace = QString(QChar(0x202F));        // CLDR's space before AM/PM

struct PatternCase {
    const char* locale;
    const char* zone;
    const char* pattern;
    Date date;
    QString expected;
};

TEST(DateFormatter, PatternsFollowTheLocaleAndTheZone) {
    const std::vector<PatternCase> cases = {
        {"en_US", "UTC", "EEE MMM d, YYY", kSendTime, "Sun Mar 28, 2027"},
        {"de_DE", "Europe/Berlin", "EEE MMM d, YYY", kSendTime,
         QString::fromUtf8("So. März 28, 2027")},
        {"en_US", "Pacific/Kiritimati", "EEE MMM d, YYY", kSendTime, "Sun Mar 28, 2027"},
        {"en_US", "Pacific/Pago_Pago", "EEE MMM d, YYY", kSendTime, "Sat Mar 27, 2027"},
        // The week-based year: en_US weeks start on Sunday and the week of 1 January is week 1,
        // so 31 December 2026 lies in 2027's first week; ISO weeks (de_DE) keep it in 2026.
        {"en_US", "UTC", "YYY", kYearsEnd, "2027"},
        {"en_US", "UTC", "yyy", kYearsEnd, "2026"},
        {"de_DE", "UTC", "YYY", kYearsEnd, "2026"},
        {"en_US", "UTC", "EEE MMM d, YYY", kYearsEnd, "Thu Dec 31, 2027"},
        {"en_US", "GMT", "yyyy-MM-dd HH:mm:ss", kSendTime.addingTimeInterval(42.9),
         "2027-03-28 09:30:42"},
        {"en_US", "America/New_York", "yyyy-MM-dd HH:mm:ss", kSendTime, "2027-03-28 05:30:00"},
        {"en_US", "GMT+05:30", "HH:mm", kSendTime, "15:00"},
    };
    for (const auto& c : cases) {
        DateFormatter f;
        f.setLocale(Locale::withIdentifier(c.locale));
        f.setTimeZone(TimeZone::withName(c.zone));
        f.setDateFormat(c.pattern);
        EXPECT_EQ(f.stringFromDate(c.date), c.expected)
            << c.locale << " " << c.zone << " " << c.pattern;
    }
}

TEST(DateFormatter, ShortStylesAreCldrsOwn) {
    struct Case {
        const char* locale;
        const char* zone;
        DateFormatterStyle date, time;
        QString expected;
    };
    using S = DateFormatterStyle;
    const std::vector<Case> cases = {
        {"en_US", "UTC", S::Short, S::None, "3/28/27"},
        {"en_US", "UTC", S::None, S::Short, "9:30" + kNarrowSpace + "AM"},
        {"en_US", "America/New_York", S::None, S::Short, "5:30" + kNarrowSpace + "AM"},
        {"en_US", "UTC", S::Short, S::Short, "3/28/27, 9:30" + kNarrowSpace + "AM"},
        {"de_DE", "Europe/Berlin", S::Short, S::None, "28.03.27"},
        {"de_DE", "Europe/Berlin", S::None, S::Short, "11:30"}, // summer time began that night
        {"en_GB", "Europe/London", S::Short, S::Short, "28/03/2027, 10:30"},
        {"en_US", "UTC", S::None, S::None, ""},
    };
    for (const auto& c : cases) {
        DateFormatter f;
        f.setLocale(Locale::withIdentifier(c.locale));
        f.setTimeZone(TimeZone::withName(c.zone));
        f.setDateStyle(c.date);
        f.setTimeStyle(c.time);
        EXPECT_EQ(f.stringFromDate(kSendTime), c.expected) << c.locale << " " << c.zone;
    }
}

TEST(DateFormatter, AStyleReplacesAPatternAndAPatternReplacesAStyle) {
    DateFormatter f;
    f.setLocale(Locale::withIdentifier("en_US"));
    f.setTimeZone(TimeZone::withName("UTC"));
    EXPECT_EQ(f.dateFormat(), "");
    f.setDateFormat("yyyy");
    EXPECT_EQ(f.stringFromDate(kSendTime), "2027");
    EXPECT_EQ(f.dateFormat(), "yyyy");
    f.setDateStyle(DateFormatterStyle::Short);
    EXPECT_EQ(f.stringFromDate(kSendTime), "3/28/27");
    EXPECT_EQ(f.dateFormat(), "M/d/yy") << "the pattern the style stands for";
    f.setDateStyle(DateFormatterStyle::None);
    f.setTimeStyle(DateFormatterStyle::Short);
    EXPECT_EQ(f.dateFormat(), "h:mm" + kNarrowSpace + "a");
    f.setLocale(Locale::withIdentifier("de_DE"));
    EXPECT_EQ(f.dateFormat(), "HH:mm");
    f.setDateFormat("MM");
    EXPECT_EQ(f.stringFromDate(kSendTime), "03");
    EXPECT_EQ(f.stringFromDate(Date()), ""); // no date, no text
}

TEST(DateFormatter, NewFormattersTakeTheCurrentLocaleAndTheDevicesZone) {
    struct Case {
        std::optional<QByteArray> lcAll, lcTime, lang, tz;
        QString expected;
    };
    const QString pattern = "EEE MMM d HH:mm";
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "de_DE.UTF-8", "Europe/Berlin",
         QString::fromUtf8("So. März 28 11:30")},
        {std::nullopt, "de_DE.UTF-8", "en_US.UTF-8", "UTC", QString::fromUtf8("So. März 28 09:30")},
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", ":America/New_York", "Sun Mar 28 05:30"},
        {std::nullopt, std::nullopt, "en_US", "/usr/share/zoneinfo/Asia/Tokyo", "Sun Mar 28 18:30"},
        {std::nullopt, std::nullopt, "C", "", "Sun Mar 28 09:30"},
    };
    for (const auto& c : cases) {
        ScopedEnv all("LC_ALL", c.lcAll), time("LC_TIME", c.lcTime), lang("LANG", c.lang),
            tz("TZ", c.tz);
        DateFormatter f;
        f.setDateFormat(pattern);
        EXPECT_EQ(f.stringFromDate(kSendTime), c.expected) << c.tz.value_or("-").toStdString();
    }
    ScopedEnv lang("LANG", QByteArray("de_DE.UTF-8")), tz("TZ", QByteArray("Europe/Berlin"));
    ScopedEnv all("LC_ALL", std::nullopt), time("LC_TIME", std::nullopt);
    EXPECT_EQ(DateFormatter::localizedStringFromDate(kSendTime, DateFormatterStyle::Short,
                                                     DateFormatterStyle::Short),
              "28.03.27, 11:30");
    EXPECT_EQ(Locale::currentLocale().identifier(), "de_DE");
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "Europe/Berlin");
}

// The styled strings come from formatters kept between calls: a change of locale or zone in
// between must still show in the next string, in whichever order the styles come.
TEST(DateFormatter, StyledStringsFollowALocaleOrZoneChangedBetweenCalls) {
    struct Case {
        const char* lang;
        const char* tz;
        const char* date; // Short, None
        QString time;     // None, Short
    };
    const std::vector<Case> cases = {
        {"en_US.UTF-8", "UTC", "3/28/27", "9:30" + kNarrowSpace + "AM"},
        {"de_DE.UTF-8", "UTC", "28.03.27", "09:30"},
        {"de_DE.UTF-8", "Asia/Tokyo", "28.03.27", "18:30"},
        {"en_US.UTF-8", "Asia/Tokyo", "3/28/27", "6:30" + kNarrowSpace + "PM"},
        {"en_US.UTF-8", "UTC", "3/28/27", "9:30" + kNarrowSpace + "AM"},
    };
    ScopedEnv all("LC_ALL", std::nullopt), time("LC_TIME", std::nullopt);
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            ScopedEnv lang("LANG", QByteArray(c.lang)), tz("TZ", QByteArray(c.tz));
            EXPECT_EQ(DateFormatter::localizedStringFromDate(kSendTime, DateFormatterStyle::Short,
                                                             DateFormatterStyle::None),
                      c.date)
                << c.lang << " " << c.tz;
            EXPECT_EQ(DateFormatter::localizedStringFromDate(kSendTime, DateFormatterStyle::None,
                                                             DateFormatterStyle::Short),
                      c.time)
                << c.lang << " " << c.tz;
        }
}

TEST(DateFormatter, ParsesOnlyAWholeDate) {
    DateFormatter f;
    f.setLocale(Locale::withIdentifier("en_US"));
    f.setTimeZone(TimeZone::forSecondsFromGMT(0));
    f.setDateFormat("yyyy-MM-dd HH:mm:ss");
    const std::optional<Date> parsed = f.dateFromString("2027-03-28 09:30:00");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->unixSeconds(), kSendTime.unixSeconds());
    for (const char* bad :
         {"", "2027-03-28", "2027-03-28 09:30:00 and more", "yesterday", "2027-13-40 99:99:99"})
        EXPECT_FALSE(f.dateFromString(bad)) << bad;

    f.setTimeZone(TimeZone::forSecondsFromGMT(-5 * 3600 - 1800));
    EXPECT_EQ(TimeZone::forSecondsFromGMT(-5 * 3600 - 1800).name(), "GMT-05:30");
    const std::optional<Date> shifted = f.dateFromString("2027-03-28 04:00:00");
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->unixSeconds(), kSendTime.unixSeconds());
}

} // namespace
