#include "platform/ui/controls/DatePicker.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Object.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QSignalSpy>

#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// 2027-03-28T09:30:00Z
constexpr double kMinute = 1806226200.0;

struct Listener : plat::Object {
    int changes = 0;
    void dateChanged() { ++changes; }
};

class DatePickers : public ::testing::Test {
protected:
    void SetUp() override {
        listener = std::make_shared<Listener>();
        picker.addTarget(listener, &Listener::dateChanged, plat::UIControlEventValueChanged,
                         "dateChanged");
    }
    // A user's press of the up arrow on the minute wheel.
    void turnMinuteUp() {
        picker.editor()->setCurrentSection(QDateTimeEdit::MinuteSection);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(picker.editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(picker.editor(), &release);
    }
    plat::DatePicker picker;
    std::shared_ptr<Listener> listener;
};

TEST_F(DatePickers, SetDateKeepsTheDateExactlyAndSendsNothing) {
    const auto given = plat::Date::fromUnixSeconds(kMinute + 17.25);
    QSignalSpy spy(&picker, &plat::DatePicker::valueChanged);
    picker.setDate(given);
    EXPECT_EQ(picker.date(), given);
    EXPECT_EQ(listener->changes, 0);
    EXPECT_EQ(spy.count(), 0);
    // The wheels show the minute.
    EXPECT_EQ(picker.editor()->dateTime().toSecsSinceEpoch(), qint64(kMinute));
}

TEST_F(DatePickers, EachChangeTheUserMakesSendsTheActionAndKeepsTheSeconds) {
    picker.setDate(plat::Date::fromUnixSeconds(kMinute + 17.25));
    QSignalSpy spy(&picker, &plat::DatePicker::valueChanged);
    turnMinuteUp();
    EXPECT_EQ(picker.date().unixSeconds(), kMinute + 60 + 17.25);
    turnMinuteUp();
    EXPECT_EQ(picker.date().unixSeconds(), kMinute + 120 + 17.25);
    EXPECT_EQ(listener->changes, 2);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(DatePickers, PickDateTurnsToTheMinuteAsAUserWouldAndFires) {
    struct Case {
        const char* name;
        double given;
        double picked;
        double expected;
    };
    const Case cases[] = {
        {"seconds kept", kMinute + 17.25, kMinute + 3600, kMinute + 3600 + 17.25},
        {"the wheels have no seconds", kMinute, kMinute + 3600 + 59, kMinute + 3600},
        {"an earlier minute", kMinute + 5, kMinute - 86400, kMinute - 86400 + 5},
        {"the same minute", kMinute + 5, kMinute + 30, kMinute + 5},
    };
    int fired = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker.setDate(plat::Date::fromUnixSeconds(c.given));
        picker.pickDate(plat::Date::fromUnixSeconds(c.picked));
        EXPECT_EQ(picker.date().unixSeconds(), c.expected);
        EXPECT_EQ(listener->changes, ++fired);
    }
}

TEST_F(DatePickers, ADateThatIsNoNumberIsRefused) {
    const auto given = plat::Date::fromUnixSeconds(kMinute);
    picker.setDate(given);
    plat::LogCapture log;
    picker.setDate(plat::Date());
    picker.pickDate(plat::Date());
    EXPECT_EQ(picker.date(), given);
    EXPECT_EQ(listener->changes, 0);
    EXPECT_EQ(log.lines().size(), 2);
}

TEST_F(DatePickers, ANewPickerShowsNowAndShowsMinutesInEveryMode) {
    plat::DatePicker fresh;
    EXPECT_TRUE(fresh.date().isValid());
    EXPECT_NEAR(fresh.date().unixSeconds(), plat::Date::now().unixSeconds(), 5);
    EXPECT_EQ(fresh.datePickerMode(), plat::UIDatePickerModeDateAndTime);
    EXPECT_TRUE(fresh.editor()->displayedSections() & QDateTimeEdit::MinuteSection);
    EXPECT_TRUE(fresh.editor()->displayedSections() & QDateTimeEdit::DaySection);
    fresh.setProperty("datePickerMode", 0); // as an interface file sets it
    EXPECT_EQ(fresh.datePickerMode(), plat::UIDatePickerModeTime);
    EXPECT_TRUE(fresh.editor()->displayedSections() & QDateTimeEdit::MinuteSection);
    EXPECT_FALSE(fresh.editor()->displayedSections() & QDateTimeEdit::DaySection);
}

// The wheels show the device's local time, also in zones a half or three quarters of an hour
// off, and a change there keeps the seconds of the instant.
class DatePickerZones : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        saved = qgetenv("TZ");
        qputenv("TZ", GetParam());
        tzset();
    }
    void TearDown() override {
        qputenv("TZ", saved);
        tzset();
    }
    QByteArray saved;
};

TEST_P(DatePickerZones, TheShownMinuteIsLocalAndTheInstantKeepsItsSeconds) {
    plat::DatePicker picker;
    picker.setDate(plat::Date::fromUnixSeconds(kMinute + 42));
    const QDateTime shown = picker.editor()->dateTime();
    const QDateTime expected = QDateTime::fromSecsSinceEpoch(qint64(kMinute), Qt::LocalTime);
    EXPECT_EQ(shown.time(), expected.time());
    EXPECT_EQ(shown.date(), expected.date());
    picker.editor()->setCurrentSection(QDateTimeEdit::HourSection);
    picker.editor()->stepBy(1);
    EXPECT_EQ(picker.date().unixSeconds(), kMinute + 3600 + 42);
}

INSTANTIATE_TEST_SUITE_P(Zones, DatePickerZones,
                         ::testing::Values("UTC", "Asia/Kolkata", "Asia/Kathmandu",
                                           "America/New_York"),
                         [](const ::testing::TestParamInfo<const char*>& zone) {
                             return testing_support::caseName(zone.index, zone.param);
                         });

} // namespace
