#include "platform/ui/controls/DatePicker.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Object.h"
#include "platform/ui/controls/DatePickerWheel.h"
#include "platform/ui/controls/SyntheticInput.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QWheelEvent>

#include "tests/support/ParamNames.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

using plat::DatePickerColumnKind;
using plat::DatePickerWheel;
using testing_support::ScopedEnv;

// 2027-03-28T09:30:00Z
constexpr double kMinute = 1806226200.0;

struct Listener : plat::Object {
    int changes = 0;
    void dateChanged() { ++changes; }
};

// The device's zone and language for one test; the picker is made under them.
class DeviceSettings {
public:
    DeviceSettings(const char* zone, const char* locale)
        : m_tz("TZ", QByteArray(zone)), m_lang("LANG", QByteArray(locale)),
          m_all("LC_ALL", QByteArray(locale)) {
        tzset();
    }

private:
    // Declared first, so it runs last: once the variables are back.
    struct ZoneReread {
        ~ZoneReread() { tzset(); }
    } m_reread;
    ScopedEnv m_tz, m_lang, m_all;
};

plat::Date local(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    return plat::Date::fromUnixSeconds(
        double(QDateTime(t.date(), t.time(), Qt::LocalTime).toSecsSinceEpoch()));
}

std::string localText(const plat::Date& date) {
    return QDateTime::fromSecsSinceEpoch(qint64(date.unixSeconds()), Qt::LocalTime)
        .toString(Qt::ISODate)
        .toStdString();
}

// How the user turns a wheel.
enum class Gesture { Tap, Drag, MouseWheel };

const char* gestureName(Gesture g) {
    switch (g) {
    case Gesture::Tap:
        return "tap";
    case Gesture::Drag:
        return "drag";
    case Gesture::MouseWheel:
        return "mouse wheel";
    }
    return "";
}

// Turns a wheel by steps as the user does (positive: on).
void turn(DatePickerWheel* wheel, int steps, Gesture gesture) {
    ASSERT_TRUE(wheel);
    switch (gesture) {
    case Gesture::Tap:
        // A tap on the row that many steps away from the band.
        ASSERT_LE(std::abs(steps), wheel->rowsAside());
        ASSERT_TRUE(plat::input::tap(wheel, wheel->rowCenter(steps)));
        return;
    case Gesture::Drag: {
        // The finger moves the rows: up by the rows to bring on.
        const QPoint from = wheel->rowCenter(steps > 0 ? 1 : -1);
        ASSERT_TRUE(plat::input::drag(wheel, from,
                                      from - QPoint(0, steps * DatePickerWheel::kRowHeight), 12));
        return;
    }
    case Gesture::MouseWheel:
        for (int i = 0; i < std::abs(steps); ++i) {
            const QPointF at = wheel->rowCenter(0);
            QWheelEvent notch(at, wheel->mapToGlobal(at), QPoint(),
                              QPoint(0, steps > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(wheel, &notch);
        }
        return;
    }
}

// What each wheel shows in its band, left to right.
QStringList shown(const plat::DatePicker& picker) {
    QStringList texts;
    for (DatePickerWheel* w : picker.wheels())
        texts << w->textAt(0);
    return texts;
}

class DatePickers : public ::testing::Test {
protected:
    void SetUp() override { make(); }
    void make() {
        picker = std::make_unique<plat::DatePicker>();
        picker->resize(320, DatePickerWheel::kVisibleRows * DatePickerWheel::kRowHeight);
        picker->show();
        listener = std::make_shared<Listener>();
        picker->addTarget(listener, &Listener::dateChanged, plat::UIControlEventValueChanged,
                          "dateChanged");
    }
    DatePickerWheel* wheel(DatePickerColumnKind kind) const { return picker->wheel(kind); }

    DeviceSettings device{"UTC", "en_US.UTF-8"};
    std::unique_ptr<plat::DatePicker> picker;
    std::shared_ptr<Listener> listener;
};

TEST_F(DatePickers, SetDateKeepsTheDateExactlyAndSendsNothing) {
    const auto given = plat::Date::fromUnixSeconds(kMinute + 17.25);
    QSignalSpy spy(picker.get(), &plat::DatePicker::valueChanged);
    picker->setDate(given);
    EXPECT_EQ(picker->date(), given);
    EXPECT_EQ(listener->changes, 0);
    EXPECT_EQ(spy.count(), 0);
    // The wheels show the minute.
    EXPECT_EQ(shown(*picker), (QStringList{"Sun Mar 28", "9", "30", "AM"}));
}

TEST_F(DatePickers, EachChangeTheUserMakesSendsTheActionAndKeepsTheSeconds) {
    picker->setDate(plat::Date::fromUnixSeconds(kMinute + 17.25));
    QSignalSpy spy(picker.get(), &plat::DatePicker::valueChanged);
    turn(wheel(DatePickerColumnKind::Minute), 1, Gesture::Tap);
    EXPECT_EQ(picker->date().unixSeconds(), kMinute + 60 + 17.25);
    turn(wheel(DatePickerColumnKind::Minute), 1, Gesture::MouseWheel);
    EXPECT_EQ(picker->date().unixSeconds(), kMinute + 120 + 17.25);
    EXPECT_EQ(shown(*picker), (QStringList{"Sun Mar 28", "9", "32", "AM"}));
    EXPECT_EQ(listener->changes, 2);
    EXPECT_EQ(spy.count(), 2);
    // A tap on the band itself, and a press that hardly moves, turn nothing.
    turn(wheel(DatePickerColumnKind::Minute), 0, Gesture::Tap);
    ASSERT_TRUE(plat::input::drag(wheel(DatePickerColumnKind::Hour),
                                  wheel(DatePickerColumnKind::Hour)->rowCenter(0),
                                  wheel(DatePickerColumnKind::Hour)->rowCenter(0) + QPoint(0, 5)));
    EXPECT_EQ(picker->date().unixSeconds(), kMinute + 120 + 17.25);
    EXPECT_EQ(spy.count(), 2);
}

// Every turn of every wheel moves the date the way it points, whatever the gesture, also across
// the end of a month, of February in common and leap years, and of the year; a turn past the
// picker's range does nothing.
TEST_F(DatePickers, EveryTurnMovesTheDateTheWayItPoints) {
    struct Case {
        const char* from; // local time
        DatePickerColumnKind wheel;
        int steps;
        const char* to; // null: the turn does nothing
    };
    using K = DatePickerColumnKind;
    const Case cases[] = {
        {"2026-12-31T21:00", K::Day, 1, "2027-01-01T21:00"},
        {"2026-12-31T21:00", K::Day, 2, "2027-01-02T21:00"},
        {"2027-01-01T08:15", K::Day, -1, "2026-12-31T08:15"},
        {"2027-02-27T10:00", K::Day, 1, "2027-02-28T10:00"},
        {"2027-02-27T10:00", K::Day, 2, "2027-03-01T10:00"},
        {"2027-03-01T10:00", K::Day, -1, "2027-02-28T10:00"},
        {"2028-02-28T10:00", K::Day, 1, "2028-02-29T10:00"},
        {"2028-02-27T10:00", K::Day, 2, "2028-02-29T10:00"},
        {"2028-03-01T10:00", K::Day, -2, "2028-02-28T10:00"},
        {"2026-12-31T23:30", K::Hour, 1, "2027-01-01T00:30"},
        {"2027-01-01T00:10", K::Hour, -1, "2026-12-31T23:10"},
        {"2027-02-28T22:05", K::Hour, 2, "2027-03-01T00:05"},
        {"2026-12-31T23:59", K::Minute, 1, "2027-01-01T00:00"},
        {"2027-01-01T00:00", K::Minute, -2, "2026-12-31T23:58"},
        {"2027-03-28T11:00", K::HalfDay, 1, "2027-03-28T23:00"},
        {"2027-12-31T21:40", K::HalfDay, -1, "2027-12-31T09:40"},
        // AM and PM are the two halves of one day: nothing before the first, after the second.
        {"2027-03-28T11:00", K::HalfDay, -1, nullptr},
        {"2027-12-31T21:40", K::HalfDay, 1, nullptr},
        {"9999-12-31T23:59", K::Minute, 1, nullptr},
        {"9999-12-31T12:00", K::Day, 1, nullptr},
        {"0001-01-01T00:00", K::Hour, -1, nullptr},
    };
    for (Gesture gesture : {Gesture::Tap, Gesture::Drag, Gesture::MouseWheel}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.from) + " " + gestureName(gesture) + " " +
                         std::to_string(c.steps));
            const plat::Date start = plat::Date::fromUnixSeconds(local(c.from).unixSeconds() + 7);
            picker->setDate(start);
            listener->changes = 0;
            turn(wheel(c.wheel), c.steps, gesture);
            if (!c.to) {
                EXPECT_EQ(picker->date(), start);
                EXPECT_EQ(listener->changes, 0);
                continue;
            }
            // The seconds stay.
            const plat::Date expected = plat::Date::fromUnixSeconds(local(c.to).unixSeconds() + 7);
            EXPECT_EQ(localText(picker->date()), localText(expected));
            EXPECT_EQ(picker->date(), expected);
            // A drag or a tap is one change; each notch of the mouse wheel is one.
            EXPECT_EQ(listener->changes, gesture == Gesture::MouseWheel ? std::abs(c.steps) : 1);
        }
    }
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
        picker->setDate(plat::Date::fromUnixSeconds(c.given));
        picker->pickDate(plat::Date::fromUnixSeconds(c.picked));
        EXPECT_EQ(picker->date().unixSeconds(), c.expected);
        EXPECT_EQ(listener->changes, ++fired);
    }
    EXPECT_EQ(shown(*picker), (QStringList{"Sun Mar 28", "9", "30", "AM"}));
}

TEST_F(DatePickers, ADateThatIsNoNumberIsRefused) {
    const auto given = plat::Date::fromUnixSeconds(kMinute);
    picker->setDate(given);
    plat::LogCapture log;
    picker->setDate(plat::Date());
    picker->pickDate(plat::Date());
    EXPECT_EQ(picker->date(), given);
    EXPECT_EQ(listener->changes, 0);
    EXPECT_EQ(log.lines().size(), 2);
}

TEST_F(DatePickers, APickerThatTakesNoTouchesDoesNotTurn) {
    picker->setDate(plat::Date::fromUnixSeconds(kMinute));
    picker->setUserInteractionEnabled(false);
    for (Gesture gesture : {Gesture::Tap, Gesture::Drag, Gesture::MouseWheel})
        turn(wheel(DatePickerColumnKind::Hour), 1, gesture);
    EXPECT_EQ(picker->date().unixSeconds(), kMinute);
    EXPECT_EQ(listener->changes, 0);
    picker->setUserInteractionEnabled(true);
    turn(wheel(DatePickerColumnKind::Hour), 1, Gesture::Tap);
    EXPECT_EQ(picker->date().unixSeconds(), kMinute + 3600);
}

TEST_F(DatePickers, ANewPickerShowsNowAndTheWheelsOfItsMode) {
    plat::DatePicker fresh;
    EXPECT_TRUE(fresh.date().isValid());
    EXPECT_NEAR(fresh.date().unixSeconds(), plat::Date::now().unixSeconds(), 5);
    EXPECT_EQ(fresh.datePickerMode(), plat::UIDatePickerModeDateAndTime);
    auto kinds = [&fresh] {
        std::vector<DatePickerColumnKind> found;
        for (DatePickerWheel* w : fresh.wheels())
            for (auto kind : {DatePickerColumnKind::Day, DatePickerColumnKind::Hour,
                              DatePickerColumnKind::Minute, DatePickerColumnKind::HalfDay})
                if (fresh.wheel(kind) == w)
                    found.push_back(kind);
        return found;
    };
    using K = DatePickerColumnKind;
    EXPECT_EQ(kinds(), (std::vector<K>{K::Day, K::Hour, K::Minute, K::HalfDay}));
    fresh.setProperty("datePickerMode", 0); // as an interface file sets it
    EXPECT_EQ(fresh.datePickerMode(), plat::UIDatePickerModeTime);
    EXPECT_EQ(kinds(), (std::vector<K>{K::Hour, K::Minute, K::HalfDay}));
    fresh.setProperty("datePickerMode", 1);
    EXPECT_EQ(kinds(), (std::vector<K>{K::Day}));
    fresh.setDate(plat::Date::fromUnixSeconds(kMinute));
    EXPECT_EQ(shown(fresh), (QStringList{"Sun Mar 28, 2027"}));
}

// The wheels read as the date and time texts of the same locale do: the day as the date text
// begins, the time wheels in the order and the letters of the short time text.
TEST(DatePickerTexts, TheWheelsReadAsTheDateAndTimeTexts) {
    struct Case {
        const char* locale;
        QStringList wheels;
    };
    const Case cases[] = {
        {"en_US.UTF-8", {"Sun Mar 28", "9", "30", "AM"}},
        {"de_DE.UTF-8", {"So. März 28", "09", "30"}},
        {"en_GB.UTF-8", {"Sun Mar 28", "09", "30"}},
        {"ko_KR.UTF-8", {"일 3월 28", "오전", "9", "30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        DeviceSettings device("UTC", c.locale);
        plat::DatePicker picker;
        picker.setDate(plat::Date::fromUnixSeconds(kMinute + 5));
        EXPECT_EQ(shown(picker), c.wheels);
        plat::DateFormatter dateText;
        dateText.setDateFormat(QStringLiteral("EEE MMM d, YYY"));
        EXPECT_TRUE(dateText.stringFromDate(picker.date()).startsWith(c.wheels.front()));
        // The time wheels, joined by what the time text puts between them, are the time text.
        const QString time = plat::DateFormatter::localizedStringFromDate(
            picker.date(), plat::DateFormatterStyle::None, plat::DateFormatterStyle::Short);
        qsizetype at = 0;
        for (int i = 1; i < c.wheels.size(); ++i) {
            const qsizetype found = time.indexOf(c.wheels[i], at);
            EXPECT_GE(found, 0) << c.wheels[i].toStdString() << " in " << time.toStdString();
            at = found < 0 ? at : found + c.wheels[i].size();
        }
    }
}

// Targets a finger or a mouse can hit: on the send-time screen's picker (320 x 220) every wheel
// shows five rows of 44 points and is at least 44 points wide, and all of them fit beside
// each other, in English and German.
TEST(DatePickerTexts, EveryWheelIsAFingersTargetAndAllFit) {
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        DeviceSettings device("UTC", locale);
        plat::DatePicker picker;
        picker.resize(320, 220);
        picker.setDate(plat::Date::fromUnixSeconds(local("2027-09-29T22:58").unixSeconds()));
        picker.show();
        int right = 0;
        for (DatePickerWheel* w : picker.wheels()) {
            EXPECT_GE(w->width(), 44) << w->objectName().toStdString();
            EXPECT_EQ(w->rowsAside(), 2);
            EXPECT_GE(w->geometry().left(), right);
            right = w->geometry().right();
            QFont drawn = w->font(); // the band's text, as the wheel draws it
            drawn.setPointSizeF(drawn.pointSizeF() * 1.25);
            drawn.setBold(true);
            EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(w->textAt(0)), w->width() - 8)
                << w->textAt(0).toStdString() << " fits its wheel";
        }
        EXPECT_LE(right, picker.width());
    }
}

// The wheels show the device's local time, also in zones a half or three quarters of an hour
// off, and a turn there keeps the seconds of the instant. Across a change of the clocks the hour
// wheel moves an hour of real time: it skips the hour that does not exist and reaches both
// times of the hour that comes twice.
class DatePickerZones : public ::testing::TestWithParam<const char*> {};

TEST_P(DatePickerZones, TheShownMinuteIsLocalAndTheInstantKeepsItsSeconds) {
    DeviceSettings device(GetParam(), "en_GB.UTF-8");
    plat::DatePicker picker;
    picker.resize(320, 220);
    picker.show();
    picker.setDate(plat::Date::fromUnixSeconds(kMinute + 42));
    const QDateTime expected = QDateTime::fromSecsSinceEpoch(qint64(kMinute), Qt::LocalTime);
    EXPECT_EQ(picker.wheel(DatePickerColumnKind::Hour)->textAt(0), expected.toString("HH"));
    EXPECT_EQ(picker.wheel(DatePickerColumnKind::Minute)->textAt(0), expected.toString("mm"));
    turn(picker.wheel(DatePickerColumnKind::Hour), 1, Gesture::Tap);
    EXPECT_EQ(picker.date().unixSeconds(), kMinute + 3600 + 42);
}

INSTANTIATE_TEST_SUITE_P(Zones, DatePickerZones,
                         ::testing::Values("UTC", "Asia/Kolkata", "Asia/Kathmandu",
                                           "America/New_York"),
                         [](const ::testing::TestParamInfo<const char*>& zone) {
                             return testing_support::caseName(zone.index, zone.param);
                         });

TEST(DatePickerClockChanges, TheHourWheelMovesAnHourOfRealTime) {
    DeviceSettings device("Europe/Berlin", "de_DE.UTF-8");
    plat::DatePicker picker;
    picker.resize(320, 220);
    picker.show();
    struct Case {
        const char* from;  // UTC
        const char* to;    // UTC
        const char* shown; // local hour and minute after the turn
    };
    const Case cases[] = {
        {"2027-03-28T00:30:00Z", "2027-03-28T01:30:00Z", "03:30"}, // 01:30 CET, then 03:30 CEST
        {"2027-10-31T00:30:00Z", "2027-10-31T01:30:00Z",
         "02:30"}, // the first 02:30, then the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const auto from = QDateTime::fromString(c.from, Qt::ISODate).toSecsSinceEpoch();
        const auto to = QDateTime::fromString(c.to, Qt::ISODate).toSecsSinceEpoch();
        picker.setDate(plat::Date::fromUnixSeconds(double(from)));
        turn(picker.wheel(DatePickerColumnKind::Hour), 1, Gesture::Tap);
        EXPECT_EQ(picker.date().unixSeconds(), double(to));
        EXPECT_EQ(picker.wheel(DatePickerColumnKind::Hour)->textAt(0) + ":" +
                      picker.wheel(DatePickerColumnKind::Minute)->textAt(0),
                  c.shown);
        turn(picker.wheel(DatePickerColumnKind::Hour), -1, Gesture::Tap);
        EXPECT_EQ(picker.date().unixSeconds(), double(from)) << "and back";
    }
    // The day wheel onto the night the clocks go forward, at a time of the hour that night
    // does not have: the first time there is after it, still a day on.
    picker.setDate(local("2027-03-27T02:30"));
    turn(picker.wheel(DatePickerColumnKind::Day), 1, Gesture::Tap);
    EXPECT_EQ(localText(picker.date()), "2027-03-28T03:30:00");
}

} // namespace
