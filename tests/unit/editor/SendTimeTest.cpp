/*
 * Exercises the choice of a send time, from the picker's wheels to the stored record. The picker
 * cuts a turned date down to its minute, reports it to its delegate and then refreshes its labels;
 * the editor turns the report into field texts, colours and three indicators. Some tests run both
 * screens on the navigation stack, while others give the picker a recording delegate to see the
 * report alone. Validity is judged against the fixture's `now`, and only a minute starting after
 * it counts.
 */
#include "platform/ui/controls/Color.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/DatePickerWheel.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "screens/RecordTexts.h"
#include "screens/SetDateVc.h"
#include "screens/addSMSVc.h"
#include "tests/support/ScopedEnv.h"
#include "tests/unit/editor/EditorFixture.h"

#include <cmath>

using namespace editor_test;

namespace {

// Hears the picker's reports, and what its date label showed at each.
class RecordingDelegate : public plat::Object, public setdatedelegate {
public:
    std::vector<plat::Date> reports;
    QStringList datelbAtReport;
    // Weak, so that the recorder does not keep a picker alive.
    std::weak_ptr<SetDateVc> picker;
    void dateChanged(const plat::Date& date) override {
        reports.push_back(date);
        auto p = picker.lock();
        // Read during the call, to show which came first, the report or the label change. The
        // marker keeps a missing picker or label apart from an empty one.
        datelbAtReport << (p && p->datelb ? p->datelb->text() : QStringLiteral("<none>"));
    }
};

class SendTime : public EditorTest {
protected:
    // The picker the editor opened, on top of the stack.
    std::shared_ptr<SetDateVc> openPicker(addSMSVc& editor) {
        EXPECT_TRUE(tap(editor.setTimeButton));
        // Null when another screen is on top, which callers have to check.
        return std::dynamic_pointer_cast<SetDateVc>(top());
    }
    std::shared_ptr<SetDateVc> pickerWith(const std::shared_ptr<RecordingDelegate>& delegate,
                                          const plat::Date& opening) {
        // Delegate and opening date are set before the push brings the screen up, so it loads with
        // both in place. The recorder learns of its picker before then too, so even an early
        // report could read the label.
        auto picker = SetDateVc::init();
        picker->setDelegate(delegate);
        picker->setPreDate(opening);
        delegate->picker = picker;
        push(picker);
        return picker;
    }
    void back() {
        nav->popViewControllerAnimated(true);
        // The pop is animated, so it is given time to finish before a test reads the editor.
        settle();
    }
};

// The flags are true for hidden. {true, false, true} therefore means that the time is accepted,
// the number is still missing and saving is not yet offered.
struct Indicators {
    bool setTimeHidden;
    bool phoneHidden;
    bool saveHidden;
    friend bool operator==(const Indicators&, const Indicators&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Indicators& i) {
        return os << "{indiSetTimelb " << (i.setTimeHidden ? "hidden" : "shown")
                  << ", indiPhoneNumberlb " << (i.phoneHidden ? "hidden" : "shown")
                  << ", saveButton " << (i.saveHidden ? "hidden" : "shown") << "}";
    }
};

Indicators indicatorsOf(addSMSVc& editor) {
    return {filled(editor.indiSetTimelb).isHidden(), filled(editor.indiPhoneNumberlb).isHidden(),
            filled(editor.saveButton).isHidden()};
}

} // namespace

TEST_F(SendTime, ThePickerOpensAtTheEditorsTimeAndReportsNothingUntilTurned) {
    auto editor = openAddEditor();
    auto picker = openPicker(*editor);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->navigationItem().title(), "Set Date & Time");
    EXPECT_EQ(filled(picker->dtPicker).date(), now) << "the creation moment, seconds included";
    EXPECT_EQ(filled(picker->dtPicker).datePickerMode(), plat::UIDatePickerModeDateAndTime);
    EXPECT_EQ(filled(picker->todaylb).text(), "Sun Mar 28, 2027");
    EXPECT_EQ(filled(picker->datelb).text(), "Sun Mar 28, 2027");
    EXPECT_EQ(filled(picker->timelb).text(), QString::fromUtf8("9:30\u202fAM"));
    back();
    EXPECT_EQ(filled(editor->dateField).text(), "");
    // Leaving without a turn keeps the creation moment, seconds included, because only a report
    // replaces it.
    EXPECT_EQ(addSMSVc::presetDateValue(), now);
    // The editor writes this line for a report, so its absence shows that none arrived.
    EXPECT_FALSE(log.lines().join('\n').contains("date set")) << "no report without a turn";

    pickTime(*editor, at("2027-04-05T18:45:00Z"));
    picker = openPicker(*editor);
    ASSERT_TRUE(picker);
    EXPECT_EQ(filled(picker->dtPicker).date(), at("2027-04-05T18:45:00Z"))
        << "the last reported minute";
}

// The screen's wheels, turned by taps as the user does: each a finger's target of five rows,
// reading as the labels above them, and each turn reported to the editor as its minute.
TEST_F(SendTime, TheScreensWheelsTurnTheEditorsTimeAndReadAsTheLabels) {
    using K = plat::DatePickerColumnKind;
    auto editor = openAddEditor();
    auto picker = openPicker(*editor);
    ASSERT_TRUE(picker);
    plat::DatePicker& wheels = filled(picker->dtPicker);
    for (plat::DatePickerWheel* w : wheels.wheels()) {
        // Two rows on either side of the selected one give the five rows of the touch target.
        EXPECT_EQ(w->rowsAside(), 2) << w->objectName().toStdString();
        EXPECT_GE(w->width(), plat::DatePickerWheel::kRowHeight) << w->objectName().toStdString();
    }
    auto turn = [&](K kind, int steps) {
        ASSERT_TRUE(wheels.wheel(kind));
        // Steps count from the selected row: positive ones lie later and negative ones earlier, so
        // -1 on the hour wheel goes from 9 to 8.
        ASSERT_TRUE(plat::input::tap(wheels.wheel(kind), wheels.wheel(kind)->rowCenter(steps)));
        settle();
    };
    auto readsAsTheLabels = [&] {
        // Row 0 is the selected one. The day wheel carries no year, so its text, such as "Sun Mar
        // 28", is compared only with the part of the label before the comma.
        EXPECT_TRUE(filled(picker->datelb).text().startsWith(wheels.wheel(K::Day)->textAt(0) + ","))
            << filled(picker->datelb).text();
        // The time label is rebuilt from three wheels, with the narrow no-break space U+202F
        // before the half of the day; an ordinary space would not match.
        EXPECT_EQ(filled(picker->timelb).text(),
                  wheels.wheel(K::Hour)->textAt(0) + ":" + wheels.wheel(K::Minute)->textAt(0) +
                      QChar(0x202F) + wheels.wheel(K::HalfDay)->textAt(0));
    };
    readsAsTheLabels();
    turn(K::Day, 1);
    EXPECT_EQ(filled(picker->datelb).text(), "Mon Mar 29, 2027");
    turn(K::Hour, -1);
    turn(K::Minute, 2);
    EXPECT_EQ(filled(picker->timelb).text(), QString::fromUtf8("8:32\u202fAM"));
    readsAsTheLabels();
    back();
    // The three turns start from 28 March, 09:30:20: a day later, an hour earlier and two minutes
    // later give 29 March, 08:32, and the 20 seconds are gone.
    EXPECT_EQ(addSMSVc::presetDateValue(), at("2027-03-29T08:32:00Z")) << "the minute, no seconds";
    EXPECT_EQ(filled(editor->dateField).text(), "Mon Mar 29, 2027");
    EXPECT_EQ(filled(editor->timeField).text(), QString::fromUtf8("8:32\u202fAM"));
    EXPECT_EQ(indicatorsOf(*editor), (Indicators{true, false, true}));
}

TEST_F(SendTime, ThePickedMinuteLosesItsSecondsAndFractions) {
    struct Case {
        const char* pickerDate;
        const char* reported;
    };
    // Seconds are cut off, not rounded to the nearest minute: 18:45:59.999 stays 18:45 and does
    // not become 18:46. A time already on the minute is unchanged.
    const Case cases[] = {
        {"2027-04-05T18:45:20.750Z", "2027-04-05T18:45:00Z"},
        {"2027-04-05T18:45:59.999Z", "2027-04-05T18:45:00Z"},
        {"2027-04-05T18:45:00Z", "2027-04-05T18:45:00Z"},
        {"2028-02-29T00:00:01Z", "2028-02-29T00:00:00Z"},
        {"1999-12-31T23:59:30Z", "1999-12-31T23:59:00Z"},
    };
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = pickerWith(delegate, now);
    for (const Case& c : cases) {
        filled(picker->dtPicker).setDate(at(c.pickerDate));
        // The date was set by code and not by a turn, so the handler is called by hand. pickDate,
        // used in other tests, brings about the report itself.
        picker->dateChanged(); // the picker's value change
        // Reports pile up over the cases, so the last one belongs to this case; back() would be
        // undefined if there were none.
        ASSERT_FALSE(delegate->reports.empty());
        EXPECT_EQ(delegate->reports.back(), at(c.reported)) << c.pickerDate;
    }
}

TEST_F(SendTime, TheReportComesBeforeTheLabelsChange) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = pickerWith(delegate, now);
    filled(picker->dtPicker).pickDate(at("2027-06-01T12:05:00Z"));
    ASSERT_EQ(delegate->reports.size(), 1u);
    // The recorder still saw the opening day while the label reads June afterwards, so a delegate
    // must take the date from its argument and not from the picker's labels.
    EXPECT_EQ(delegate->datelbAtReport, QStringList{"Sun Mar 28, 2027"});
    EXPECT_EQ(filled(picker->datelb).text(), "Tue Jun 1, 2027");
    EXPECT_EQ(filled(picker->timelb).text(), QString::fromUtf8("12:05\u202fPM"));
}

TEST_F(SendTime, TodayIsShownAsOfTheLoadOrTheLastChange) {
    // Half a minute before midnight, so the 60 seconds added below lead to 00:00:30 on the next
    // day.
    plat::Clock::freeze(at("2027-03-28T23:59:30Z"));
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = pickerWith(delegate, plat::Date());
    EXPECT_EQ(filled(picker->dtPicker).date(), plat::Date::now()) << "no opening moment: now";
    plat::Clock::advance(60); // midnight passes while the picker is open
    settle();
    // The passing of midnight alone does not refresh the label.
    EXPECT_EQ(filled(picker->todaylb).text(), "Sun Mar 28, 2027");
    filled(picker->dtPicker).pickDate(at("2027-04-02T10:00:00Z"));
    // The change refreshes it from the clock, which gives 29 March, and not from the picked 2
    // April.
    EXPECT_EQ(filled(picker->todaylb).text(), "Mon Mar 29, 2027");
}

TEST_F(SendTime, APickerWithoutItsDelegateOnlyRefreshesItsLabels) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = pickerWith(delegate, now);
    // This was the test's own reference to the recorder, so the picker cannot count on a delegate
    // being there when the next turn comes.
    delegate.reset();
    filled(picker->dtPicker).pickDate(at("2027-06-01T12:05:00Z"));
    EXPECT_EQ(filled(picker->datelb).text(), "Tue Jun 1, 2027");
}

// What the editor shows after each report.
TEST_F(SendTime, TheEditorFollowsTheTableOfStates) {
    struct Step {
        const char* what;
        const char* typedNumber; // typed before the pick; null: none
        const char* picked;
        Indicators expected;
        bool black;
    };
    // The state of a fresh editor, with only the set-time indicator shown. It is also the expected
    // result for times that are not accepted.
    const Indicators start{false, true, true};
    // Together the steps show that time comes first: the number indicator appears only once the
    // time is valid. A single space is enough to pass as a number.
    const Step steps[] = {
        // Now is 09:30:20: the current minute starts before now and is no valid time.
        {"within the current minute", nullptr, "2027-03-28T09:30:00Z", start, false},
        {"in the past", nullptr, "2027-03-27T09:30:00Z", start, false},
        {"later, no number", nullptr, "2027-03-28T09:31:00Z", {true, false, true}, true},
        {"later, a number", "0170 1", "2027-03-28T09:31:00Z", {true, true, false}, true},
        {"later, a single space", " ", "2027-03-28T09:31:00Z", {true, true, false}, true},
    };
    for (const Step& s : steps) {
        // Every step needs a new editor, because indicators changed by a valid time do not go back
        // when a later one is not.
        auto editor = openAddEditor();
        if (s.typedNumber) {
            ASSERT_TRUE(typeInto(editor->numberField, QString::fromUtf8(s.typedNumber)));
            // Ends the editing so that the typed text has become the number before the time is
            // reported.
            editor->dismiskeybd();
        }
        EXPECT_EQ(indicatorsOf(*editor), start) << s.what << ": before the pick";
        log.clear();
        pickTime(*editor, at(s.picked));
        EXPECT_EQ(indicatorsOf(*editor), s.expected) << s.what;
        // Date and texts are taken over even when the time is not valid; only the colour and the
        // indicators tell the two apart.
        EXPECT_EQ(addSMSVc::presetDateValue(), at(s.picked)) << s.what;
        EXPECT_EQ(filled(editor->dateField).text(), RecordTexts::dateText(at(s.picked))) << s.what;
        EXPECT_EQ(filled(editor->timeField).text(), RecordTexts::timeText(at(s.picked))) << s.what;
        const QColor colour = s.black ? plat::Color::blackColor() : plat::Color::grayColor();
        EXPECT_EQ(filled(editor->dateField).textColor(), colour) << s.what;
        EXPECT_EQ(filled(editor->timeField).textColor(), colour) << s.what;
        // Seconds from now to the picked minute, negative for the past. With now at 09:30:20,
        // picking 09:31:00 logs 40.000000 and picking 09:30:00 logs -20.000000.
        const double ahead = at(s.picked).timeIntervalSinceDate(now);
        EXPECT_TRUE(log.contains(plat::format("date set = %f", ahead))) << log.lines().join('\n');
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(SendTime, AMinuteThatStartsExactlyNowIsNotValid) {
    now = at("2027-03-28T09:30:00Z");
    // The fixture's value and the clock are moved together, before the editor opens. The picked
    // minute then lies exactly 0 seconds ahead, which shows that the comparison is strict.
    plat::Clock::freeze(now);
    auto editor = openAddEditor();
    pickTime(*editor, now);
    EXPECT_EQ(indicatorsOf(*editor), (Indicators{false, true, true}));
    EXPECT_EQ(filled(editor->dateField).textColor(), plat::Color::grayColor());
}

TEST_F(SendTime, APastTimeAfterAValidOneLeavesTheSaveButtonAndIsStored) {
    auto editor = openAddEditor();
    ASSERT_TRUE(typeInto(editor->numberField, "0170 1"));
    editor->dismiskeybd();
    pickTime(*editor, at("2027-03-28T10:00:00Z"));
    ASSERT_EQ(indicatorsOf(*editor), (Indicators{true, true, false}));
    // This is before now, yet only the text colour goes back to gray, while the indicators keep
    // what the valid 10:00 had set.
    pickTime(*editor, at("2027-03-28T08:00:00Z"));
    EXPECT_EQ(indicatorsOf(*editor), (Indicators{true, true, false}));
    EXPECT_EQ(filled(editor->dateField).textColor(), plat::Color::grayColor());
    ASSERT_TRUE(tap(editor->saveButton));
    auto list = readPending();
    ASSERT_TRUE(list && list->size() == 1);
    // The record carries the last reported time and not the last valid one.
    EXPECT_EQ(RecordTexts::sendTime(list->front()), at("2027-03-28T08:00:00Z"));
}

// In the night the clocks go back (Europe/Berlin, 31 October 2027), 02:30 comes twice: first
// in summer time (00:30 UTC), then an hour later in winter time (01:30 UTC). Each is reported
// as its own minute, rounded on the instant, not moved onto the other by a rounding done in
// the local zone.
TEST_F(SendTime, InTheRepeatedHourOfTheAutumnChangeEachHalfPastTwoKeepsItsInstant) {
    // Set before the picker is made, and kept for the whole test, so that its labels are in Berlin
    // time throughout.
    testing_support::ScopedEnv zone("TZ", QByteArray("Europe/Berlin"));
    struct Case {
        const char* what;
        const char* pickerDate;
        const char* reported;
    };
    // 00:30:40 UTC is 02:30:40 at two hours ahead, and 01:30:40 UTC is 02:30:40 at one hour ahead.
    // Cutting 40 seconds from the instant keeps them an hour apart, whereas going through the wall
    // time would have to guess which 02:30 is meant. The last two cases lie on either side of the
    // change at 01:00 UTC.
    const Case cases[] = {
        {"the first 02:30, summer time", "2027-10-31T00:30:40Z", "2027-10-31T00:30:00Z"},
        {"the second 02:30, winter time", "2027-10-31T01:30:40Z", "2027-10-31T01:30:00Z"},
        {"the last minute of summer time", "2027-10-31T00:59:59Z", "2027-10-31T00:59:00Z"},
        {"the first minute of winter time", "2027-10-31T01:00:01Z", "2027-10-31T01:00:00Z"},
    };
    auto delegate = std::make_shared<RecordingDelegate>();
    auto picker = pickerWith(delegate, now);
    for (const Case& c : cases) {
        filled(picker->dtPicker).setDate(at(c.pickerDate));
        picker->dateChanged(); // the picker's value change
        ASSERT_FALSE(delegate->reports.empty()) << c.what;
        EXPECT_EQ(delegate->reports.back(), at(c.reported)) << c.what;
    }
    // In summer time the same instant would read 3:00, so the label has to use the offset valid
    // after the change.
    EXPECT_EQ(filled(picker->timelb).text(), QString::fromUtf8("2:00\u202fAM"))
        << "the last one, 01:00 UTC, reads 02:00 on the wall";
}
