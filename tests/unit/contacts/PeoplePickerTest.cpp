/*
 * Drives the people picker as a user or an automation script would, from a contacts file on disk
 * to the value its delegate receives. The fixture writes the book, shows an editor in a window and
 * presents a picker over it; a tapped person is put to the delegate, a yes leads to that person's
 * screen, and a tapped number goes to the delegate, which dismisses the picker. Transitions are
 * finished after each opening or tap, so checks see a settled screen. Later tests run the
 * automation verbs, a very large book and German texts, and the last one measures the drawing of a
 * row on an image.
 */
#include "platform/contacts/picker/PeoplePickerNavigationController.h"
#include "platform/contacts/picker/PeoplePickerScreens.h"
#include "platform/contacts/picker/PickerCell.h"
#include "platform/contacts/picker/PickerRow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "platform/ui/automation/AreaVerbs.h"
#include "platform/ui/automation/VerbRegistry.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedEnv.h"
#include "tests/unit/contacts/Printers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace plat;

// Five cards, each naming its person differently or lacking something: N with three phones and a
// mail address, ORG alone, a formatted name with accents, a card with nothing but mail, and a name
// with no number. The rows, labels and messages expected below are taken from these.
const QByteArray kBook = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane\r\n"
                         "TEL;TYPE=HOME:+44 20 7946 0000\r\nTEL;TYPE=CELL:07700 900123\r\n"
                         "TEL;TYPE=WORK:(020) 7946-0999\r\nEMAIL:jane@example.org\r\nEND:VCARD\r\n"
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Pizza Palace\r\nTEL:0800 123\r\n"
                         "END:VCARD\r\n"
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Álvaro Núñez\r\nTEL:+34 600\r\n"
                         "END:VCARD\r\n"
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:ghost@example.org\r\nEND:VCARD\r\n"
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bloggs;Joe\r\nEND:VCARD\r\n";

// Plays the editor's part: records the callbacks, answers as told, closes the picker.
class RecordingDelegate : public Object, public ABPeoplePickerNavigationControllerDelegate {
public:
    QStringList calls;
    // The answer given when a person is tapped. It is read at each call, so a test can change it
    // while the picker is open.
    bool continueAfterPerson = true;
    bool closes = true;
    // Weak, so the delegate does not keep the editor alive; once the editor is gone, close() does
    // nothing.
    std::weak_ptr<ViewController> presenter;
    // This and the identifier start at values that no selection in these tests reports, so a test
    // can tell that no value was chosen.
    ABPropertyID property = -1;
    ABMultiValueIdentifier identifier = kABMultiValueInvalidIdentifier;
    QString chosen; // the value that bears the identifier, read as the editor reads it

    void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController&) override {
        calls << "cancel";
        close();
    }
    // Records the person before answering, so a refused tap shows up in calls as well.
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        PeoplePickerNavigationController&, const ABRecordRef& person) override {
        calls << "person " + ABRecordCopyCompositeName(person);
        return continueAfterPerson;
    }
    // Turns the identifier into an index and the index into the value, as the identifier itself is
    // not a position. Everything is stored before close(), which dismisses the picker while it is
    // still inside this callback.
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        PeoplePickerNavigationController&, const ABRecordRef& person, ABPropertyID prop,
        ABMultiValueIdentifier id) override {
        property = prop;
        identifier = id;
        ABMultiValueRef list = ABRecordCopyValue(person, prop).multiValue();
        chosen = ABMultiValueCopyValueAtIndex(list, ABMultiValueGetIndexForIdentifier(list, id));
        calls << "value " + chosen;
        close();
        return false;
    }

private:
    // The dismissal goes to the presenting controller, not to the picker. It needs a live
    // presenter and closes set to true; otherwise the picker stays up.
    void close() {
        if (auto p = presenter.lock(); p && closes)
            p->dismissModalViewControllerAnimated(true);
    }
};

class PeoplePickerTest : public testing_support::FreshContainer {
protected:
    void SetUp() override {
        FreshContainer::SetUp();
        QDir().mkpath(containerPath() + "/Contacts");
        QFile file(containerPath() + "/Contacts/contacts.vcf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kBook);
        // Closed by hand so that the bytes are on disk before a test opens a picker, which reads
        // the book when it is made.
        file.close();
        editor = std::make_shared<ViewController>();
        nav = NavigationController::initWithRootViewController(editor);
        window = std::make_unique<Window>();
        window->setRootViewController(nav);
        // tap() insists that a widget is visible, and that holds only inside a window that is
        // shown.
        window->makeKeyAndVisible();
        delegate = std::make_shared<RecordingDelegate>();
        delegate->presenter = editor;
    }
    // The picker and window go first, while the container still exists; the base class takes its
    // own state down last.
    void TearDown() override {
        picker.reset();
        window.reset();
        FreshContainer::TearDown();
    }

    // The editor's addNumber.
    void open(bool phonesOnly = true) {
        // Replaces the picker of an earlier open(). The delegate and the properties are set before
        // it is presented. With phonesOnly false no property is named, which is the case where
        // phones and mail both show.
        picker = std::make_shared<PeoplePickerNavigationController>();
        picker->setPeoplePickerDelegate(delegate);
        if (phonesOnly)
            picker->setDisplayedProperties({Value(kABPersonPhoneProperty)});
        editor->presentModalViewController(picker, true);
        finishTransitions();
    }
    // A tap as the user makes it, then what it set off.
    void tap(QWidget* widget) {
        // The null check catches a lookup such as rowForPerson that found nothing. A failing
        // ASSERT here leaves only tap(), not the test that called it, so later checks still run.
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton);
        // Queued events are handled first, since they may start the transition that is then run to
        // its end.
        testing_support::processEvents();
        finishTransitions();
    }
    // A template because the list screen and the person's screen return their rows in different
    // container types. Texts keep the order of the rows.
    template <class Rows> QStringList rowTexts(const Rows& rows) {
        QStringList out;
        for (const auto* r : rows)
            out << r->text();
        return out;
    }
    // Null while the list is on top, so testing the result also tests that the person's screen was
    // reached.
    std::shared_ptr<PeoplePickerPersonScreen> personScreen() {
        return std::dynamic_pointer_cast<PeoplePickerPersonScreen>(picker->topViewController());
    }

    std::shared_ptr<ViewController> editor;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Window> window;
    std::shared_ptr<RecordingDelegate> delegate;
    std::shared_ptr<PeoplePickerNavigationController> picker;
};

// The order ignores case and accents: "Álvaro" comes first and "ghost" falls before "Jane".
// Comparing character codes would put "ghost" after "Pizza Palace" and "Álvaro" last of all.
TEST_F(PeoplePickerTest, ListsTheAddressBookByNameWithCancel) {
    open();
    EXPECT_EQ(editor->modalViewController(), picker);
    EXPECT_EQ(picker->navigationBar()->title(), "All Contacts");
    auto list = std::dynamic_pointer_cast<PeoplePickerListScreen>(picker->topViewController());
    ASSERT_TRUE(list);
    // FN, else first and last, else the organisation; a card with a mail address alone is
    // listed by it. Sorted as a person reads names.
    EXPECT_EQ(rowTexts(list->visibleRows()),
              QStringList(
                  {"Álvaro Núñez", "ghost@example.org", "Jane Doe", "Joe Bloggs", "Pizza Palace"}));
    ASSERT_NE(picker->cancelButton(), nullptr);
    EXPECT_EQ(static_cast<QAbstractButton*>(picker->cancelButton())->text(), "Cancel");
    EXPECT_TRUE(picker->cancelButton()->isVisible());
}

TEST_F(PeoplePickerTest, APersonTappedShowsThatPersonsPhoneNumbersOnly) {
    open();
    tap(picker->rowForPerson("Jane Doe"));
    EXPECT_EQ(delegate->calls, QStringList({"person Jane Doe"}));
    auto screen = personScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(picker->shownPerson()->compositeName(), "Jane Doe");
    EXPECT_EQ(rowTexts(screen->rows()),
              QStringList({"+44 20 7946 0000", "07700 900123", "(020) 7946-0999"}))
        << "the mail address is not a displayed property";
    // The labels follow the TYPE values of the card: HOME reads "home", CELL reads "mobile" and
    // WORK reads "work".
    QStringList labels;
    for (PickerRow* r : screen->rows())
        labels << r->label();
    EXPECT_EQ(labels, QStringList({"home", "mobile", "work"}));
    EXPECT_EQ(screen->view()->findChild<QLabel*>("personName")->text(), "Jane Doe");
    EXPECT_TRUE(picker->cancelButton()->isVisible()) << "Cancel on the person's screen too";
    EXPECT_EQ(picker->navigationBar()->backButton()->text(), "All Contacts");
}

TEST_F(PeoplePickerTest, TheNumberTappedIsReportedByItsIdentifierAndThePickerCloses) {
    open();
    // Watches the picker without owning it, so that the end of the test can tell whether it was
    // really freed.
    std::weak_ptr<PeoplePickerNavigationController> weak = picker;
    tap(picker->rowForPerson("Jane Doe"));
    tap(picker->rowForValue("(020) 7946-0999"));
    EXPECT_EQ(delegate->calls, QStringList({"person Jane Doe", "value (020) 7946-0999"}));
    EXPECT_EQ(delegate->property, kABPersonPhoneProperty);
    EXPECT_EQ(delegate->chosen, "(020) 7946-0999") << "the third of three, its characters kept";
    // The picker is dismissed by now, but the fixture still holds it, so the shown person can be
    // read. The number tapped is at position 2, and the identifier reported must be something
    // else.
    ABMultiValueRef phones =
        ABRecordCopyValue(picker->shownPerson(), kABPersonPhoneProperty).multiValue();
    EXPECT_NE(delegate->identifier, ABMultiValueGetIndexForIdentifier(phones, delegate->identifier))
        << "an identifier, not a position";
    EXPECT_EQ(editor->modalViewController(), nullptr);
    // Drops the fixture's own reference. Events are processed to let any delayed release happen;
    // if something else still held the picker after that, the weak pointer would not expire.
    picker.reset();
    testing_support::processEvents();
    EXPECT_TRUE(weak.expired()) << "closed by its delegate from within the callback, then freed";
}

// On the list the calls are just "cancel"; on the person's screen they are "person Pizza Palace"
// and then "cancel", hence 1 or 2. The identifier stays invalid in both rounds, because leaving
// the picker selects no value.
TEST_F(PeoplePickerTest, CancelOnEitherScreenReportsOnlyTheCancel) {
    for (bool onPerson : {false, true}) {
        SCOPED_TRACE(onPerson ? "on the person's screen" : "on the list");
        delegate->calls.clear();
        open();
        if (onPerson)
            tap(picker->rowForPerson("Pizza Palace"));
        tap(picker->cancelButton());
        EXPECT_EQ(delegate->calls.last(), "cancel");
        EXPECT_EQ(delegate->calls.size(), onPerson ? 2 : 1);
        EXPECT_EQ(editor->modalViewController(), nullptr);
        EXPECT_EQ(delegate->identifier, kABMultiValueInvalidIdentifier);
    }
}

TEST_F(PeoplePickerTest, APersonAnsweredNoKeepsTheList) {
    delegate->continueAfterPerson = false;
    open();
    tap(picker->rowForPerson("Jane Doe"));
    // A refusal leaves the navigation stack at one screen, the list, and no person counts as
    // shown.
    EXPECT_EQ(picker->shownPerson(), nullptr);
    EXPECT_EQ(picker->viewControllers().size(), 1u);
    // The same picker is used on purpose of the second tap: the delegate is asked again instead of
    // the first no being remembered, which is why "person Jane Doe" appears twice.
    delegate->continueAfterPerson = true;
    tap(picker->rowForPerson("Jane Doe"));
    tap(picker->rowForValue("07700 900123"));
    EXPECT_EQ(delegate->calls,
              QStringList({"person Jane Doe", "person Jane Doe", "value 07700 900123"}));
}

// A person with nothing to show still gets a screen, with a label in place of rows. Going back
// must also clear shownPerson, not just reveal the list.
TEST_F(PeoplePickerTest, APersonWithoutNumbersShowsNone) {
    open();
    tap(picker->rowForPerson("Joe Bloggs"));
    auto screen = personScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->rows().isEmpty());
    EXPECT_EQ(screen->view()->findChild<QLabel*>("pickerEmpty")->text(), "No phone numbers");
    tap(picker->navigationBar()->backButton());
    EXPECT_EQ(picker->shownPerson(), nullptr);
}

TEST_F(PeoplePickerTest, WithoutDisplayedPropertiesPhonesAndMailShow) {
    // No displayed properties are set, so the mail address follows the phones. Tapping it must
    // report the email property, which shows that the property comes from the row and is not
    // assumed to be phone.
    open(false);
    tap(picker->rowForPerson("Jane Doe"));
    EXPECT_EQ(
        rowTexts(personScreen()->rows()),
        QStringList({"+44 20 7946 0000", "07700 900123", "(020) 7946-0999", "jane@example.org"}));
    tap(picker->rowForValue("jane@example.org"));
    EXPECT_EQ(delegate->property, kABPersonEmailProperty);
    EXPECT_EQ(delegate->chosen, "jane@example.org");
}

TEST_F(PeoplePickerTest, DisplayedPropertiesThatAreNoPropertyAreLoggedAndLeftOut) {
    auto p = std::make_shared<PeoplePickerNavigationController>();
    LogCapture log;
    // One valid property, one number that is no property and one string. The last two are dropped
    // with a log line each, and both views of the setting, the array of values and the vector of
    // identifiers, keep just the phone. The picker need not be presented for this.
    p->setDisplayedProperties({Value(kABPersonPhoneProperty), Value(4242), Value("phone")});
    EXPECT_EQ(p->displayedProperties(), Array({Value(kABPersonPhoneProperty)}));
    EXPECT_EQ(p->shownProperties(), std::vector<ABPropertyID>({kABPersonPhoneProperty}));
    EXPECT_EQ(log.lines().size(), 2) << log.lines().join("\n").toStdString();
}

TEST_F(PeoplePickerTest, TheDelegateIsNotOwnedAndWithoutItCancelClosesThePicker) {
    open();
    // The fixture's pointer is the delegate's only owner, so after the reset the weak pointer can
    // stay alive only if the picker owns the delegate too.
    std::weak_ptr<RecordingDelegate> watch = delegate;
    delegate.reset();
    EXPECT_TRUE(watch.expired()) << "the picker holds its delegate without ownership";
    EXPECT_EQ(picker->peoplePickerDelegate(), nullptr);
    // Without a delegate each step has its own fallback: a person opens as if the answer were yes,
    // a number does nothing, and Cancel makes the picker dismiss itself.
    tap(picker->rowForPerson("Jane Doe"));
    ASSERT_TRUE(personScreen()) << "with no one to ask, the person's numbers show";
    tap(picker->rowForValue("07700 900123"));
    EXPECT_EQ(editor->modalViewController(), picker) << "a number with no delegate changes nothing";
    tap(picker->cancelButton());
    EXPECT_EQ(editor->modalViewController(), nullptr) << "the user is never stuck under it";
}

TEST_F(PeoplePickerTest, SelectingAValueTheScreenDoesNotShowIsAnError) {
    open();
    LogCapture log;
    // Fails because the list is on top and no person is shown yet, whatever the identifier.
    EXPECT_FALSE(picker->selectValue(kABPersonPhoneProperty, 1));
    EXPECT_TRUE(picker->selectPerson(picker->personListed("Jane Doe")));
    finishTransitions();
    EXPECT_FALSE(picker->selectValue(kABPersonPhoneProperty, 9999));
    // The identifier is a real one, taken from the person's mail list. The call still fails,
    // because the picker was opened for phones only. Each of the three refused calls logs one
    // line, and none reaches the delegate.
    EXPECT_FALSE(picker->selectValue(kABPersonEmailProperty,
                                     picker->shownPerson()->emails->identifierAtIndex(0)))
        << "mail is not displayed";
    EXPECT_EQ(log.lines().size(), 3) << log.lines().join("\n").toStdString();
    EXPECT_EQ(delegate->calls, QStringList({"person Jane Doe"}));
}

TEST_F(PeoplePickerTest, ThePickerReadsTheBookAsItIsWhenMade) {
    open();
    // The delegate answers the cancel by dismissing, so the first picker is closed before the file
    // is rewritten. The next open() makes a new picker, which must show the new card instead of a
    // book kept from the first.
    picker->cancel();
    finishTransitions();
    QFile file(containerPath() + "/Contacts/contacts.vcf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\r\nFN:Newcomer\r\nTEL:5\r\nEND:VCARD\r\n");
    file.close();
    open();
    EXPECT_EQ(
        rowTexts(std::dynamic_pointer_cast<PeoplePickerListScreen>(picker->topViewController())
                     ->visibleRows()),
        QStringList({"Newcomer"}));
}

TEST_F(PeoplePickerTest, AnEmptyBookSaysSo) {
    // A missing file reads as an empty book, so the picker opens normally with a label instead of
    // rows, and Cancel still works.
    QFile::remove(containerPath() + "/Contacts/contacts.vcf");
    open();
    auto list = std::dynamic_pointer_cast<PeoplePickerListScreen>(picker->topViewController());
    EXPECT_TRUE(list->visibleRows().empty());
    EXPECT_EQ(list->view()->findChild<QLabel*>("pickerEmpty")->text(), "No Contacts");
    tap(picker->cancelButton());
    EXPECT_EQ(delegate->calls, QStringList({"cancel"}));
}

// Looks up a verb and calls its handler directly, with no script around it. Events and transitions
// are settled before the result is returned, so callers can check the screen at once. The null
// verb is handled with EXPECT and an early return, since gtest's ASSERT macros cannot be used in a
// function that returns a value.
automation::StepResult runStep(const QString& verb, const QStringList& args) {
    registerPickerVerbs();
    const automation::Verb* v = automation::findVerb(verb);
    EXPECT_NE(v, nullptr) << verb.toStdString();
    if (!v)
        return automation::StepResult::fail("no verb");
    automation::Step step;
    step.verb = verb;
    step.args = args;
    automation::StepResult result = v->handler(step);
    testing_support::processEvents();
    finishTransitions();
    return result;
}

TEST_F(PeoplePickerTest, AutomationPicksAContactAndCancels) {
    open();
    auto result = runStep("pick-contact", {"Jane Doe", "07700 900123"});
    EXPECT_TRUE(result.held()) << result.reason().toStdString();
    EXPECT_EQ(delegate->calls, QStringList({"person Jane Doe", "value 07700 900123"}));
    EXPECT_EQ(editor->modalViewController(), nullptr);

    // The fixture still holds the picker that was just dismissed, yet the verb finds none open:
    // what counts is whether a picker is presented, not whether one exists.
    result = runStep("cancel-picker", {});
    EXPECT_FALSE(result.held());
    EXPECT_EQ(result.reason(), "no people picker is open");

    delegate->calls.clear();
    open();
    result = runStep("cancel-picker", {});
    EXPECT_TRUE(result.held()) << result.reason().toStdString();
    EXPECT_EQ(delegate->calls, QStringList({"cancel"}));
}

TEST_F(PeoplePickerTest, AutomationSaysWhatThePickerShowsWhenAStepCannotHold) {
    open();
    auto result = runStep("pick-contact", {"Nobody", "1"});
    EXPECT_FALSE(result.held());
    EXPECT_EQ(result.reason(), "the people picker lists no \"Nobody\" (it lists \"Álvaro Núñez\", "
                               "\"ghost@example.org\", \"Jane Doe\", \"Joe Bloggs\", "
                               "\"Pizza Palace\")");
    // This step gets as far as Jane Doe's screen before it fails, so the picker is left there and
    // not on the list. The next step has to find its way back before it can pick "Pizza Palace".
    result = runStep("pick-contact", {"Jane Doe", "555"});
    EXPECT_FALSE(result.held());
    EXPECT_EQ(result.reason(), "\"Jane Doe\" has no phone number \"555\" (it has \"+44 20 7946 "
                               "0000\", \"07700 900123\", \"(020) 7946-0999\")");
    EXPECT_EQ(editor->modalViewController(), picker) << "still open for the next step";
    result = runStep("pick-contact", {"Pizza Palace", "0800 123"});
    EXPECT_TRUE(result.held()) << "from the person's screen, back to the list first";
    EXPECT_EQ(delegate->chosen, "0800 123");
}

// A book of 100,000 people, written in the reverse of their order: the list holds a screenful
// of cells from the first frame on and reuses them while it scrolls to the end; a script taps a
// person near the end as the user would, scrolled to; a failing step names a few people, not
// all of them.
TEST_F(PeoplePickerTest, AHundredThousandPeopleAreListedInAScreenfulOfReusedRows) {
    constexpr int kPeople = 100000;
    QByteArray book;
    // Counts down from 99999, so the file is in reverse and the list must sort it. Names are
    // padded to six digits, which makes text order equal number order; the phone numbers are not
    // padded, so person 099998 has "+1 555 99998".
    for (int i = kPeople - 1; i >= 0; --i)
        book += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " +
                QByteArray::number(i).rightJustified(6, '0') + "\r\nTEL:+1 555 " +
                QByteArray::number(i) + "\r\nEND:VCARD\r\n";
    QFile file(containerPath() + "/Contacts/contacts.vcf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(book);
    file.close();
    open();
    auto list = std::dynamic_pointer_cast<PeoplePickerListScreen>(picker->topViewController());
    ASSERT_TRUE(list && list->tableView());
    TableView& table = *list->tableView();
    // Rows of 44 points in a view of 416: ten of them in view at most, one cut at each edge.
    const int screenful = table.viewport()->height() / 44 + 2;
    EXPECT_EQ(table.totalNumberOfRows(), kPeople);
    ASSERT_FALSE(list->visibleRows().empty());
    EXPECT_EQ(list->visibleRows().front()->text(), "Person 000000");
    EXPECT_LE(table.cellsEverAdopted(), screenful);

    // Dragged up through a few pages as a finger scrolls, then on to the end.
    for (int page = 0; page < 3; ++page)
        ASSERT_TRUE(input::drag(table.viewport(), QPoint(160, 380), QPoint(160, 20)));
    // Each drag covers 360 points, from 380 up to 20. The check asks for 300 a page, 900 in all,
    // which leaves 60 points a drag for movement that does not scroll.
    EXPECT_GE(table.contentOffset(), 3 * 300);
    EXPECT_TRUE(delegate->calls.isEmpty()) << "a drag taps nobody";
    // The full content height lies beyond the last offset that still fills the view, so the table
    // has to stop at its end, with the last person as the bottom row.
    table.setContentOffset(table.contentHeight());
    EXPECT_EQ(list->visibleRows().back()->text(), "Person 099999");
    EXPECT_LE(table.cellsEverAdopted(), screenful) << "scrolling makes no new rows";
    EXPECT_LE(table.cellCount(), screenful);

    // Back at the top, the wanted row is far out of view, so the verb must scroll to it before it
    // can tap.
    table.setContentOffset(0);
    auto result = runStep("pick-contact", {"Person 099998", "+1 555 99998"});
    EXPECT_TRUE(result.held()) << result.reason().toStdString();
    EXPECT_EQ(delegate->chosen, "+1 555 99998");
    EXPECT_LE(table.cellsEverAdopted(), screenful);

    // The pick above made the delegate close the picker, so a new one is needed. The message names
    // the first 10 people and counts the other 99990, which keeps it short for a book of any size.
    open();
    result = runStep("pick-contact", {"Nobody", "1"});
    EXPECT_EQ(result.reason(), "the people picker lists no \"Nobody\" (it lists \"Person 000000\", "
                               "\"Person 000001\", \"Person 000002\", \"Person 000003\", "
                               "\"Person 000004\", \"Person 000005\", \"Person 000006\", "
                               "\"Person 000007\", \"Person 000008\", \"Person 000009\", and "
                               "99990 more)");
}

} // namespace

// In German the picker's own texts read German: its title, Cancel, the back button and the
// numbers' labels; the names and numbers stay as the address book holds them.
TEST_F(PeoplePickerTest, ItsOwnTextsComeFromTheStringsTable) {
    {
        // Lasts until the end of the inner block. The bundle is reloaded after the change and
        // before the picker opens, so that the picker's texts are looked up in German.
        testing_support::ScopedEnv all("LC_ALL", QByteArray("de_DE.UTF-8"));
        Bundle::mainBundle().reload();
        open();
        EXPECT_EQ(picker->navigationBar()->title(), "Alle Kontakte");
        ASSERT_NE(picker->cancelButton(), nullptr);
        EXPECT_EQ(static_cast<QAbstractButton*>(picker->cancelButton())->text(), "Abbrechen");
        tap(picker->rowForPerson("Jane Doe"));
        auto screen = personScreen();
        ASSERT_TRUE(screen);
        QStringList labels;
        for (PickerRow* r : screen->rows())
            labels << r->label();
        EXPECT_EQ(labels, QStringList({"privat", "mobil", QString::fromUtf8("geschäftlich")}));
        EXPECT_EQ(rowTexts(screen->rows()),
                  QStringList({"+44 20 7946 0000", "07700 900123", "(020) 7946-0999"}));
        EXPECT_EQ(picker->navigationBar()->backButton()->text(), "Alle Kontakte");
    }
    // Runs after the block has restored LC_ALL, so the strings go back to the language that the
    // other tests expect.
    Bundle::mainBundle().reload();
}

namespace {

// A name with line breaks (an escaped "\n" in a vCard's FN) is drawn on the row's one line, as
// a single-line text of the same words is, not as two lines over the row's edges.
TEST(PickerRowDrawing, ANameWithLineBreaksIsDrawnOnOneLine) {
    // Draws one row and returns the first and last pixel lines that hold dark ink, with a grey
    // value below 128. Text set on two lines would spread over a taller band than the same words
    // on one.
    auto inkRows = [](const QString& text) {
        QImage image(320, plat::kPickerRowHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        plat::drawPickerRow(painter, image.rect(), QFont(), QString(), text, false);
        painter.end();
        // The starting values are crossed over, so an image without ink returns a top greater than
        // its bottom, which the check on the reference text detects.
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height() - 1; ++y) // the last is the separator line
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair(top, bottom);
    };
    const auto oneLine = inkRows("Jane Roe Smith");
    ASSERT_LE(oneLine.first, oneLine.second) << "nothing drawn";
    // Three kinds of break: line feeds alone, a carriage return with line feed, and the Unicode
    // line separator U+2028.
    for (const char* name : {"Jane\nRoe\nSmith", "Jane\r\nRoe Smith", "Jane\u2028Roe Smith"}) {
        const auto drawn = inkRows(QString::fromUtf8(name));
        // One pixel of slack is allowed at each edge of the reference band. The name is
        // percent-encoded in the message so that the break can be seen, a line feed as %0A.
        EXPECT_GE(drawn.first, oneLine.first - 1) << QByteArray(name).toPercentEncoding().data();
        EXPECT_LE(drawn.second, oneLine.second + 1) << QByteArray(name).toPercentEncoding().data();
    }
}

} // namespace
