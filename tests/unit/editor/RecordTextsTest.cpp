/*
 * Checks how a message record is turned into display texts: date, time, row text, recipient and
 * character count. The date cases run as parameters, each setting the locale and time zone through
 * the environment for one test before building a record and reading its texts. The remaining tests
 * cover the choice between name and number, the counting unit, and values that do not have the
 * shape of a record.
 */
#include "screens/RecordTexts.h"
#include "messages/MessageRecord.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ScopedEnv.h"
#include "tests/unit/editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using editor_test::at;
using testing_support::ScopedEnv;

namespace {

// One instant, given in UTC, with the locale and zone to read it in and the three texts expected.
// The texts are UTF-8 and must be decoded with fromUtf8.
struct DateCase {
    const char* locale;
    const char* zone;
    const char* instant;
    const char* dateText;
    const char* timeText;
    const char* rowText;
};

// Around the turn of the year the calendar year is shown, not the year of the week: the last
// days of December that lie in the next year's first week, and the first days of January that
// lie in the last week of the year before.
const DateCase kDateCases[] = {
    {"en_US.UTF-8", "UTC", "2026-12-31T09:30:00Z", "Thu Dec 31, 2026", "9:30\u202fAM",
     "12/31/26 9:30\u202fAM"},
    {"en_US.UTF-8", "UTC", "2027-12-27T18:05:00Z", "Mon Dec 27, 2027", "6:05\u202fPM",
     "12/27/27 6:05\u202fPM"},
    {"de_DE.UTF-8", "UTC", "2027-01-01T08:00:00Z", "Fr. Jan. 1, 2027", "08:00", "01.01.27 08:00"},
    {"de_DE.UTF-8", "UTC", "2021-01-03T23:59:00Z", "So. Jan. 3, 2021", "23:59", "03.01.21 23:59"},
    // The device's time zone decides the day: early on New Year's Day in UTC is still the old
    // year in New York.
    {"en_US.UTF-8", "America/New_York", "2027-01-01T03:00:00Z", "Thu Dec 31, 2026", "10:00\u202fPM",
     "12/31/26 10:00\u202fPM"},
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside DateCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.instant << " in " << c.zone << ", " << c.locale;
}

// GoogleTest needs unique test names without characters such as ':' or '/', which instants and
// zones contain, so the text goes through caseName together with the case's index.
std::string caseNameOf(const ::testing::TestParamInfo<DateCase>& info) {
    return testing_support::caseName(info.index, std::string(info.param.instant) + " " +
                                                     info.param.zone + " " + info.param.locale);
}

class DateTexts : public ::testing::TestWithParam<DateCase> {};

} // namespace

TEST_P(DateTexts, ShowTheCalendarYearInTheLocaleAndZoneOfTheDevice) {
    const DateCase& c = GetParam();
    // Both settings are named objects so that they last until the test ends; an unnamed temporary
    // would be destroyed at the end of its own line, before any text is made.
    ScopedEnv locale("LC_ALL", QByteArray(c.locale));
    ScopedEnv zone("TZ", QByteArray(c.zone));
    const plat::Value r = messages::makeRecord(at(c.instant), "+1 555 0100", "", "hi");
    EXPECT_EQ(RecordTexts::dateText(r), QString::fromUtf8(c.dateText));
    EXPECT_EQ(RecordTexts::timeText(r), QString::fromUtf8(c.timeText));
    EXPECT_EQ(RecordTexts::rowDateTime(r), QString::fromUtf8(c.rowText));
}

INSTANTIATE_TEST_SUITE_P(AroundTheTurnOfTheYear, DateTexts, ::testing::ValuesIn(kDateCases),
                         caseNameOf);

TEST(RecordTexts, TheNameStandsForTheRecipientWhenThereIsOneElseTheNumber) {
    // The name wins when both are present, and an empty name counts as none. The number is then
    // returned with its punctuation untouched.
    EXPECT_EQ(RecordTexts::nameOrNumber(messages::makeRecord(at("2027-03-28T09:30:00Z"),
                                                             "+1 (555) 010-0", "Miller Anna", "")),
              "Miller Anna");
    EXPECT_EQ(RecordTexts::nameOrNumber(
                  messages::makeRecord(at("2027-03-28T09:30:00Z"), "+1 (555) 010-0", "", "")),
              "+1 (555) 010-0");
}

TEST(RecordTexts, TheCountIsInUtf16CodeUnits) {
    EXPECT_EQ(RecordTexts::characterCount(QString()), "0");
    // White space counts too: two spaces, a line feed and a space make 4.
    EXPECT_EQ(RecordTexts::characterCount(QStringLiteral("  \n ")), "4");
    // These are 7 bytes in UTF-8 but 5 UTF-16 units, so a count of bytes would fail here.
    EXPECT_EQ(RecordTexts::characterCount(QString::fromUtf8("Grüße")), "5");
    EXPECT_EQ(RecordTexts::characterCount(QString::fromUtf8("ok \U0001F600")), "5")
        << "a character outside the Basic Multilingual Plane counts 2";
}

TEST(RecordTexts, ARecordOfAnotherShapeGivesEmptyTextsAndNoDate) {
    // Wrong in two ways: the array has a single element, and that element is text which is no
    // date.
    const plat::Value shortRecord(plat::Array{plat::Value(QStringLiteral("not a date"))});
    EXPECT_FALSE(RecordTexts::sendTime(shortRecord).isValid());
    EXPECT_EQ(RecordTexts::dateText(shortRecord), "");
    EXPECT_EQ(RecordTexts::timeText(shortRecord), "");
    EXPECT_EQ(RecordTexts::rowDateTime(shortRecord), "");
    EXPECT_EQ(RecordTexts::nameOrNumber(shortRecord), "");
    // Not an array at all. The count is 0 and not 4, so a bare text is not mistaken for a message
    // body.
    EXPECT_EQ(RecordTexts::characterCount(plat::Value(QStringLiteral("text"))), "0");
}
