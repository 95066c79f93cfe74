/*
 * Drives the editor's choice of a recipient through the people picker, mostly with synthetic taps,
 * and checks what lands in the number field, the stored number and name, and three indicators. The
 * fixture sets a contacts file before each test and takes it away afterwards. A test opens an
 * editor, chooses or cancels, and then compares a State snapshot, and several also save and read
 * the pending record back. The number and name come from static functions of addSMSVc, so that
 * part of a snapshot is not tied to the editor passed in.
 */
#include "messages/MessageRecord.h"
#include "platform/contacts/AddressBook.h"
#include "platform/contacts/picker/PeoplePickerNavigationController.h"
#include "platform/contacts/picker/PickerCell.h"
#include "platform/contacts/picker/PickerRow.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/Transform.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "screens/addSMSVc.h"
#include "tests/unit/editor/EditorFixture.h"

#include <QFile>

using namespace editor_test;

namespace {

class Recipient : public EditorTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last. The contacts file must be set
        // before a test loads the book, because the people and numbers named in the tests are
        // looked up in it.
        EditorTest::SetUp();
        plat::AddressBook::setContactsFile(QStringLiteral(VELLORO_SOURCE_DIR) +
                                           "/tests/unit/editor/contacts.vcf");
    }
    void TearDown() override {
        // The path is static state that outlives the fixture, so it is replaced here; otherwise
        // later tests in the same process would still have this file set.
        plat::AddressBook::setContactsFile(QString());
        EditorTest::TearDown();
    }
    // Uses EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value. The result is null when the modal screen is missing or of another type, so callers
    // assert on it before use.
    std::shared_ptr<plat::PeoplePickerNavigationController> openPicker(addSMSVc& editor) {
        EXPECT_TRUE(tap(editor.addContactButton));
        auto picker = std::dynamic_pointer_cast<plat::PeoplePickerNavigationController>(
            editor.modalViewController());
        EXPECT_TRUE(picker) << "the people picker is presented over the editor";
        return picker;
    }
    // Opens the picker and taps the person listed as `person`, then the number `number`.
    void pick(addSMSVc& editor, const QString& person, const QString& number) {
        auto picker = openPicker(editor);
        // A fatal failure leaves this helper alone, not the test that called it, so the caller
        // runs on and its own checks may fail as well.
        ASSERT_TRUE(picker);
        ASSERT_TRUE(tap(picker->rowForPerson(person))) << person;
        // The number row is looked up only after the person has been tapped, because the picker
        // lists people first and then the values of the one chosen.
        ASSERT_TRUE(tap(picker->rowForValue(number))) << number;
        EXPECT_FALSE(editor.modalViewController()) << "the editor closed the picker";
    }
    // A copy of the recipient's visible and stored state, so that moments before and after an
    // action can be compared whole. The flags are true for hidden: State{"Bo", "555-0101", "Bo",
    // true, true, false} is an editor ready to save.
    struct State {
        QString field;
        QString number;
        QString name;
        bool setTimeHidden;
        bool phoneHidden;
        bool saveHidden;
        friend bool operator==(const State&, const State&) = default;
        // GoogleTest prints both sides of a failed comparison with this. The flags come out as
        // three digits, so true, true, false reads "indicators 110".
        friend std::ostream& operator<<(std::ostream& os, const State& s) {
            return os << "{field " << s.field << ", number " << s.number << ", name " << s.name
                      << ", indicators " << s.setTimeHidden << s.phoneHidden << s.saveHidden << "}";
        }
    };
    State stateOf(addSMSVc& editor) {
        // State is filled by position. Three of its members are strings in a row and three are
        // bools, so a change of order in one place compiles silently and must be made in the other
        // too.
        return {filled(editor.numberField).text(),
                addSMSVc::numberStringValue(),
                addSMSVc::nameStringValue(),
                filled(editor.indiSetTimelb).isHidden(),
                filled(editor.indiPhoneNumberlb).isHidden(),
                filled(editor.saveButton).isHidden()};
    }
    // An editor with a valid send time.
    std::shared_ptr<addSMSVc> timedEditor() {
        auto editor = openAddEditor();
        // Noon lies after the fixture's current moment, so the time is valid and the save button
        // depends only on whether there is a number.
        pickTime(*editor, at("2027-03-28T12:00:00Z"));
        return editor;
    }
    // Saves through the button and returns the stored record. It expects the pending list to hold
    // exactly one record, so a test that saves repeatedly has to remove the file in between. A
    // missing or empty list gives an empty Value, because back() on an empty list is undefined.
    plat::Value savedRecord(addSMSVc& editor) {
        EXPECT_TRUE(tap(editor.saveButton));
        auto list = readPending();
        EXPECT_TRUE(list && list->size() == 1);
        return list && !list->empty() ? list->back() : plat::Value();
    }
};

} // namespace

TEST_F(Recipient, ThePickerListsPeopleThenTheirPhoneNumbersOnly) {
    auto editor = openAddEditor();
    auto picker = openPicker(*editor);
    ASSERT_TRUE(picker);
    // Comparing with a list of one element also fails if a further property is shown beside the
    // phone numbers.
    EXPECT_EQ(picker->shownProperties(),
              std::vector<plat::ABPropertyID>{plat::kABPersonPhoneProperty});
    // Compares addresses, so the delegate has to be this very editor and not just some object of
    // the right type.
    EXPECT_EQ(picker->peoplePickerDelegate().get(),
              static_cast<plat::ABPeoplePickerNavigationControllerDelegate*>(editor.get()));
}

TEST_F(Recipient, CancellingChangesNothing) {
    auto editor = timedEditor();
    ASSERT_TRUE(typeInto(editor->numberField, "0170 1"));
    // Editing ends before the snapshot, so the typed text is already taken over and any difference
    // afterwards comes from the picker.
    editor->dismiskeybd();
    const State before = stateOf(*editor);
    auto picker = openPicker(*editor);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(tap(picker->cancelButton()));
    EXPECT_FALSE(editor->modalViewController());
    EXPECT_EQ(stateOf(*editor), before);
}

TEST_F(Recipient, TheNameComesLastNameFirstOrFromWhatThePersonHas) {
    // One person of the contacts file. The listed name may differ from the shown one: "Anna
    // Miller" in the picker becomes "Miller Anna" in the field. Only in the last case do `shown`
    // and `name` differ, as the field then shows the number.
    struct Case {
        const char* listed;
        const char* number;
        const char* shown; // in numberField
        const char* name;  // stored as the record's name
    };
    const Case cases[] = {
        {"Anna Miller", "+49 (170) 123-4567", "Miller Anna", "Miller Anna"},
        {"Bo", "555-0101", "Bo", "Bo"},
        {"Okafor", "555-0102", "Okafor", "Okafor"},
        // Neither first nor last name: the full name, also before an organisation, and the
        // organisation only where there is no full name either.
        {"Acme Plumbing", "555-0103", "Acme Plumbing", "Acme Plumbing"},
        {"The Doctor", "555-0104", "The Doctor", "The Doctor"},
        {"Mercy Hospital", "555-0106", "Mercy Hospital", "Mercy Hospital"},
        // No name of any kind: the number itself, and no name in the record.
        {"555-0105", "555-0105", "555-0105", ""},
    };
    for (const Case& c : cases) {
        // Each case saves a record and savedRecord accepts only one, so the record of the case
        // before is removed first.
        QFile::remove(pendingFile());
        auto editor = timedEditor();
        pick(*editor, QString::fromUtf8(c.listed), QString::fromUtf8(c.number));
        // The extra parentheses around State keep the commas inside its braces from being read as
        // separate macro arguments.
        EXPECT_EQ(stateOf(*editor), (State{QString::fromUtf8(c.shown), QString::fromUtf8(c.number),
                                           QString::fromUtf8(c.name), true, true, false}))
            << c.listed;
        const plat::Value saved = savedRecord(*editor);
        EXPECT_EQ(messages::recordString(saved, messages::kNumber), c.number) << c.listed;
        EXPECT_EQ(messages::recordString(saved, messages::kName), c.name) << c.listed;
    }
}

TEST_F(Recipient, TheChosenNumberIsTakenAsTheBookHoldsIt) {
    auto editor = timedEditor();
    // Taking the second number tells an editor that uses the tapped value from one that uses the
    // person's first. The spaces have to survive as well.
    pick(*editor, "Anna Miller", "030 1234 5678");
    EXPECT_EQ(addSMSVc::numberStringValue(), "030 1234 5678") << "the second of two numbers";
    EXPECT_EQ(filled(editor->numberField).text(), "Miller Anna");
}

TEST_F(Recipient, AChoiceBeforeAValidTimeChangesTheRecipientButNotTheIndicators) {
    auto editor = openAddEditor();
    pick(*editor, "Bo", "555-0101");
    // The recipient is complete, yet without a valid time the set-time indicator stays shown
    // (false) and the save button stays hidden (true).
    EXPECT_EQ(stateOf(*editor), (State{"Bo", "555-0101", "Bo", false, true, true}));
}

TEST_F(Recipient, AChoiceWhileTypingReplacesTheTypedNumber) {
    auto editor = timedEditor();
    ASSERT_TRUE(typeInto(editor->numberField, "0170 99"));
    // Makes sure the field really is editing at this point, since otherwise the later check that
    // it has stopped would prove nothing.
    ASSERT_TRUE(filled(editor->numberField).isEditing());
    pick(*editor, "Anna Miller", "+49 (170) 123-4567");
    EXPECT_FALSE(filled(editor->numberField).isEditing()) << "the field stops editing";
    // Runs the animations to their end, so that the transform read next is the final one and not a
    // position on the way.
    plat::ViewAnimation::finishAll();
    EXPECT_EQ(plat::transform(addSMSVc::disKeyBtnValue()),
              plat::CGAffineTransformMakeTranslation(0, 250))
        << "its keyboard-dismiss button is lowered";
    EXPECT_EQ(stateOf(*editor),
              (State{"Miller Anna", "+49 (170) 123-4567", "Miller Anna", true, true, false}));
}

TEST_F(Recipient, TheSecondChoiceReplacesTheFirst) {
    auto editor = timedEditor();
    pick(*editor, "Anna Miller", "030 1234 5678");
    // The field already holds "Miller Anna" when this picker opens. Field, number and name must
    // all change together, with nothing of the first person left.
    pick(*editor, "Bo", "555-0101");
    EXPECT_EQ(stateOf(*editor), (State{"Bo", "555-0101", "Bo", true, true, false}));
}

// After a choice the field shows a name, not a number: ending its editing again must not make
// that name the number the message goes to.
TEST_F(Recipient, ThePickedNumberStaysWhileTheFieldShowsThePickedName) {
    auto editor = timedEditor();
    pick(*editor, "Anna Miller", "+49 (170) 123-4567");
    ASSERT_TRUE(typeInto(editor->numberField, "")); // in and out again, nothing typed
    ASSERT_TRUE(filled(editor->numberField).isEditing());
    editor->dismiskeybd();
    // Shows that the end of editing was really handled; without this the unchanged state below
    // could just mean that nothing had run.
    EXPECT_TRUE(log.contains("did endi edit"));
    EXPECT_EQ(stateOf(*editor),
              (State{"Miller Anna", "+49 (170) 123-4567", "Miller Anna", true, true, false}));
    const plat::Value saved = savedRecord(*editor);
    EXPECT_EQ(messages::recordString(saved, messages::kNumber), "+49 (170) 123-4567");
    EXPECT_EQ(messages::recordString(saved, messages::kName), "Miller Anna");
}

TEST_F(Recipient, TypingOverThePickedNameMakesTheTypedTextTheNumberAndDropsTheName) {
    auto editor = timedEditor();
    pick(*editor, "Anna Miller", "+49 (170) 123-4567");
    ASSERT_TRUE(clearInto(editor->numberField, "0171 2"));
    // The && sends Return only when the tap succeeded, so the key cannot go to some other control.
    // Return is what ends the editing here, in place of dismiskeybd.
    ASSERT_TRUE(tap(editor->numberField) && plat::input::pressKey(Qt::Key_Return));
    settle();
    // The typed text now fills both field and number, in contrast to a pick, where the field shows
    // the name and the number is kept apart.
    EXPECT_EQ(stateOf(*editor), (State{"0171 2", "0171 2", "", true, true, false}));
    const plat::Value saved = savedRecord(*editor);
    EXPECT_EQ(messages::recordString(saved, messages::kNumber), "0171 2");
    EXPECT_EQ(messages::recordString(saved, messages::kName), "");
}

// The picker's number callback resigns the number field itself: when the field is still
// editing then, its end runs inside that call, and the picked number is what stays.
TEST_F(Recipient, TheNumberCallbackEndsAFieldStillEditingAndKeepsThePickedNumber) {
    auto editor = timedEditor();
    ASSERT_TRUE(typeInto(editor->numberField, "0170 99"));
    ASSERT_TRUE(filled(editor->numberField).isEditing());
    // The callback is called directly from here on, with a person and an identifier taken from the
    // book, so that no picker opening on screen can end the editing beforehand.
    auto book = plat::AddressBook::load();
    const std::vector<plat::ABRecordRef> anna = book->peopleWithName("Anna Miller");
    // Exactly one match makes front() valid and the person unambiguous.
    ASSERT_EQ(anna.size(), 1u);
    const plat::ABMultiValueRef phones =
        plat::ABRecordCopyValue(anna.front(), plat::kABPersonPhoneProperty).multiValue();
    ASSERT_EQ(plat::ABMultiValueGetCount(phones), 2);
    // The callback takes a value's identifier, not its index, so index 1 is translated first. The
    // count of 2 checked above makes that index valid.
    const plat::ABMultiValueIdentifier second = plat::ABMultiValueGetIdentifierAtIndex(phones, 1);
    // Emptied so that the end-of-editing line found below can only come from the callback.
    log.clear();

    plat::PeoplePickerNavigationController picker(book);
    // False tells the picker to do nothing further of its own with the chosen value.
    EXPECT_FALSE(
        editor
            ->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
                picker, anna.front(), plat::kABPersonPhoneProperty, second));
    EXPECT_FALSE(filled(editor->numberField).isEditing());
    EXPECT_TRUE(log.contains("did endi edit")) << "the end ran within the callback";
    plat::ViewAnimation::finishAll();
    EXPECT_EQ(plat::transform(addSMSVc::disKeyBtnValue()),
              plat::CGAffineTransformMakeTranslation(0, 250));
    // The number is the picked one and not the typed "0170 99", although the field's end of
    // editing ran inside the same call.
    EXPECT_EQ(stateOf(*editor),
              (State{"Miller Anna", "030 1234 5678", "Miller Anna", true, true, false}));
}

// A value the person does not hold (an identifier gone stale) takes nothing.
TEST_F(Recipient, AnUnknownValueLeavesTheRecipientAsItWas) {
    auto editor = timedEditor();
    ASSERT_TRUE(typeInto(editor->numberField, "0170 1"));
    editor->dismiskeybd();
    const State before = stateOf(*editor);
    auto book = plat::AddressBook::load();
    const std::vector<plat::ABRecordRef> bo = book->peopleWithName("Bo");
    ASSERT_EQ(bo.size(), 1u);
    plat::PeoplePickerNavigationController picker(book);
    EXPECT_FALSE(
        editor
            ->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
                picker, bo.front(), plat::kABPersonPhoneProperty, 9999));
    // A lookup that finds nothing must leave the typed number in place and not overwrite it with
    // an empty one.
    EXPECT_EQ(stateOf(*editor), before);
}

// When the people picker closes, nothing is editing: no input of the editor holds the focus
// (a caret would blink in it) unless it is the one editing, whether a number was chosen or the
// picker cancelled, and whether or not an input was editing when it opened.
TEST_F(Recipient, NoCaretIsLeftInAnInputWhenThePickerCloses) {
    enum class Close { Choice, Cancel };
    for (const Close close : {Close::Choice, Close::Cancel}) {
        for (const bool typingFirst : {false, true}) {
            // Names the combination in any failure of this round, for example "cancel, after
            // typing".
            SCOPED_TRACE(std::string(close == Close::Choice ? "choice" : "cancel") +
                         (typingFirst ? ", after typing" : ""));
            auto editor = timedEditor();
            if (typingFirst) {
                ASSERT_TRUE(typeInto(editor->content, "Hello"));
            }
            auto picker = openPicker(*editor);
            ASSERT_TRUE(picker);
            if (close == Close::Choice) {
                ASSERT_TRUE(tap(picker->rowForPerson("Anna Miller")));
                ASSERT_TRUE(tap(picker->rowForValue("030 1234 5678")));
            } else {
                ASSERT_TRUE(tap(picker->cancelButton()));
            }
            // Focus can still move after the tap has returned, so pending work is run before the
            // inputs are examined.
            settle();
            ASSERT_FALSE(editor->modalViewController());
            for (QWidget* input : {static_cast<QWidget*>(editor->content.data()),
                                   static_cast<QWidget*>(editor->numberField.data())}) {
                ASSERT_TRUE(input);
                EXPECT_FALSE(input->hasFocus()) << input->objectName().toStdString();
            }
            // The control's own first-responder state is checked besides Qt's focus, because one
            // could be left set without the other.
            EXPECT_FALSE(filled(editor->content).isFirstResponder());
            EXPECT_FALSE(filled(editor->numberField).isFirstResponder());
            // All four rounds share one fixture, so the editor is taken off the stack before the
            // next one is opened.
            nav->popToRootViewControllerAnimated(false);
            settle();
        }
    }
}
