/*
 * The table test sets a time zone, hands a text to parseTime and compares the resulting instant in
 * Unix seconds with the expected one. NaN in the expected column means that parseTime must return
 * no value at all. Texts without an offset are read in the zone of the case, while texts with Z or
 * an offset must give the same instant in whatever zone is set. A separate test at the end covers
 * the quoting of text for scripts.
 */
#include "platform/ui/automation/Lookup.h"

#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <ostream>

namespace {

using plat::automation::parseTime;

// Runs a test body in another time zone, then puts the one of the run back.
class InTimeZone {
public:
    // The initialisers save the old value and whether there was one before the body overwrites TZ.
    explicit InTimeZone(const char* zone)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // The C library may keep the zone it read earlier, so tzset() has to follow each change of
        // TZ.
        tzset();
    }
    ~InTimeZone() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // An empty TZ and an unset TZ are different settings, so the value alone could not tell the
    // destructor which one to restore.
    QByteArray m_old;
    bool m_had;
};

struct TimeCase {
    const char* zone;
    const char* text;
    double expected; // NaN: not a time
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimeCase.
void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text)) << " in " << c.zone;
}

class ParseTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ParseTimeTest, GivesTheInstant) {
    const TimeCase& c = GetParam();
    InTimeZone zone(c.zone);
    const auto parsed = parseTime(QString::fromUtf8(c.text));
    if (std::isnan(c.expected)) {
        // The streamed message is evaluated only if the expectation fails, which is when parsed
        // does hold a value to read.
        EXPECT_FALSE(parsed.has_value()) << c.text << " gave " << parsed->unixSeconds();
        return;
    }
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(parsed->unixSeconds(), c.expected) << c.text << " in " << c.zone;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double k0930Z = 1806226200; // 2027-03-28T09:30:00Z

// Berlin changes to summer time on 2027-03-28, so 09:30 there is 07:30Z, two hours before k0930Z.
// A day earlier the offset is still one hour, hence 86400 + 3600 seconds less.
INSTANTIATE_TEST_SUITE_P(
    Times, ParseTimeTest,
    ::testing::Values(
        // The device's local time.
        TimeCase{"UTC", "2027-03-28T09:30", k0930Z}, TimeCase{"UTC", "2027-03-28T09:30:00", k0930Z},
        TimeCase{"Europe/Berlin", "2027-03-28T09:30", k0930Z - 2 * 3600}, // summer time
        TimeCase{"Europe/Berlin", "2027-03-27T09:30", k0930Z - 86400 - 3600},
        TimeCase{"America/New_York", "2026-12-31T18:59:59", 1798761599},
        // That instant, whatever the zone.
        TimeCase{"Europe/Berlin", "2027-03-28T09:30Z", k0930Z},
        TimeCase{"Europe/Berlin", "2027-03-28T09:30:00Z", k0930Z},
        TimeCase{"UTC", "2027-03-28T11:30:00+02:00", k0930Z},
        TimeCase{"UTC", "2027-03-28T11:30+0200", k0930Z},
        TimeCase{"UTC", "2027-03-28T11:30+02", k0930Z},
        TimeCase{"UTC", "2027-03-28T05:00-04:30", k0930Z},
        TimeCase{"UTC", "2027-03-28T09:30:00.250Z", k0930Z + 0.25},
        // Not times.
        TimeCase{"Europe/Berlin", "2027-03-28T02:30", kNaN}, // skipped by the change to summer time
        TimeCase{"UTC", "2027-02-30T09:30", kNaN}, TimeCase{"UTC", "2027-03-28T24:00", kNaN},
        TimeCase{"UTC", "2027-03-28T09:60", kNaN}, TimeCase{"UTC", "2027-03-28 09:30", kNaN},
        TimeCase{"UTC", "2027-03-28", kNaN}, TimeCase{"UTC", "2027-03-28T09:30+25:00", kNaN},
        TimeCase{"UTC", "2027-03-28T09:30 Z", kNaN}, TimeCase{"UTC", "tomorrow", kNaN},
        TimeCase{"UTC", "", kNaN}),
    [](const ::testing::TestParamInfo<TimeCase>& tested) {
        return testing_support::caseName(tested.index, std::string(tested.param.text) + " in " +
                                                           tested.param.zone);
    });

TEST(QuotedTest, EscapesAsScriptsWriteThem) {
    EXPECT_EQ(plat::automation::quoted(QStringLiteral("a \"b\" \\c")),
              QStringLiteral(R"("a \"b\" \\c")"));
    // A null string still gives a pair of quotes, which the script parser reads back as an empty
    // argument.
    EXPECT_EQ(plat::automation::quoted(QString()), QStringLiteral("\"\""));
}

} // namespace
