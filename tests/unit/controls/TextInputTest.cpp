/*
 * Drives two text fields and a text view in a window and checks which callbacks reach their
 * delegates, and in what order. The three inputs report to one recorder, so a single log also
 * shows the order between different inputs; set-up empties it before a test body starts. Tests act
 * either by calls such as becomeFirstResponder() or by synthetic taps and keys, where the keys go
 * to the input that is first responder. The first responder and the keyboard are shared by the
 * whole process, so the fixture checks at the end that no input is still registered.
 */
#include "ControlsTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "tests/support/Fixtures.h"

#include <QHideEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using controls_test::Recorder;
using testing_support::processEvents;

namespace {

// A window with a number field, a message view and a notes field, all reporting to one
// recorder, as an editor screen has them.
class TextInputs : public ::testing::Test {
protected:
    void SetUp() override {
        window = controls_test::makeWindow();
        recorder = std::make_shared<Recorder>();
        // The window is the Qt parent of the three inputs and destroys them with itself, so these
        // raw pointers are good until TearDown resets it.
        field = new plat::TextField(window.get());
        field->setObjectName("numberField");
        field->setGeometry(10, 10, 300, 30);
        view = new plat::TextView(window.get());
        view->setObjectName("content");
        view->setGeometry(10, 50, 300, 120);
        notes = new plat::TextField(window.get());
        notes->setObjectName("notesField");
        notes->setGeometry(10, 180, 300, 30);
        for (auto* f : {field, notes}) {
            f->setDelegate(recorder);
            f->show();
        }
        view->setDelegate(recorder);
        view->show();
        // Showing the inputs may queue focus and show events. They run here, before the log is
        // cleared, so that nothing they cause counts towards a test.
        processEvents();
        recorder->log.clear();
    }
    // The inputs die with the window, possibly while one is still editing. The first responder is
    // static state, so a pointer left behind here would dangle and reach the next test.
    void TearDown() override {
        window.reset();
        processEvents();
        EXPECT_EQ(plat::Responder::firstResponder(), nullptr);
    }

    std::unique_ptr<QWidget> window;
    // Keeps the delegate alive for the inputs, which refer to it without owning it; once the last
    // owner is gone they have no delegate.
    std::shared_ptr<Recorder> recorder;
    plat::TextField* field = nullptr;
    plat::TextView* view = nullptr;
    plat::TextField* notes = nullptr;
};

TEST_F(TextInputs, MovingBetweenInputsEndsOneBeforeTheNextBegins) {
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_TRUE(view->hasFocus());
    // The view is not asked to resign first: the field's request ends the view's editing by
    // itself, and "end:content" must come before "begin:numberField".
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(recorder->log, (QStringList{"begin:content", "end:content", "begin:numberField",
                                          "end:numberField"}));
}

TEST_F(TextInputs, TapsMoveTheFirstResponderInTheSameOrder) {
    ASSERT_TRUE(plat::input::tap(view));
    ASSERT_TRUE(plat::input::tap(field));
    ASSERT_TRUE(plat::input::tap(field)); // a tap into the input editing changes nothing
    // Three taps leave three entries: one for the first, two for the second (the view ends, the
    // field begins) and none for the third.
    EXPECT_EQ(recorder->log, (QStringList{"begin:content", "end:content", "begin:numberField"}));
    EXPECT_EQ(plat::Responder::firstResponderWidget(), field);
}

TEST_F(TextInputs, BecomingAndResigningTwiceSendsEachCallbackOnce) {
    ASSERT_TRUE(field->becomeFirstResponder());
    // Asking again while already editing succeeds without a second "begin".
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_TRUE(field->resignFirstResponder()); // not editing: nothing happens
    // The view has not edited at all, and still answers true: the result says that the input is
    // not first responder now, not that something ended.
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(recorder->log, (QStringList{"begin:numberField", "end:numberField"}));
}

TEST_F(TextInputs, AnInputThatIsNotShownCannotBecomeFirstResponder) {
    notes->hide();
    EXPECT_FALSE(notes->becomeFirstResponder());
    notes->show();
    // Shown again but disabled: being visible is not enough, the input must be enabled too.
    notes->setEnabled(false);
    EXPECT_FALSE(notes->becomeFirstResponder());
    EXPECT_TRUE(recorder->log.isEmpty());
}

TEST_F(TextInputs, SetTextByCodeSendsNoChangeButEachKeystrokeSendsOne) {
    view->setText("Enter Your SMS content Here");
    ASSERT_TRUE(view->becomeFirstResponder());
    // This clears the text during editing, the call above sets it before; neither logs a change.
    // The two changes in the log come from the keys "H" and "i".
    view->setText("");
    ASSERT_TRUE(plat::input::typeText("Hi"));
    EXPECT_EQ(view->text(), "Hi");
    EXPECT_EQ(recorder->log, (QStringList{"begin:content", "change:content", "change:content"}));
}

TEST_F(TextInputs, AnEmojiIsOneKeystrokeOfTwoCodeUnits) {
    // keystrokes is the number of change callbacks the typing must cause, units the length of the
    // resulting QString in UTF-16 code units.
    struct Case {
        const char* name;
        QString typed;
        int keystrokes;
        int units;
    };
    // A character outside the basic plane takes two code units. The skin tone and flag rows are
    // two such characters that the user sees as one, so 4 units arrive in 1 keystroke; the mixed
    // row is 1 + 2 + 1 = 4 units in 3 keystrokes. Typing must therefore be split by visible
    // character: splitting by code unit would send too many changes and leave half a pair in the
    // text in between.
    const Case cases[] = {
        {"outside the basic plane", QString::fromUtf8("\xF0\x9F\x98\x80"), 1, 2},
        {"with a skin tone", QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"), 1, 4},
        {"a flag", QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"), 1, 4},
        {"letters and an emoji",
         QString::fromUtf8("a\xF0\x9F\x98\x80"
                           "b"),
         3, 4},
        {"accented, composed", QString::fromUtf8("e\xCC\x81"), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setText("");
        ASSERT_TRUE(view->becomeFirstResponder());
        // The first row logs a "begin", as the view is not editing before it. Clearing here leaves
        // just the changes of this row to count.
        recorder->log.clear();
        ASSERT_TRUE(plat::input::typeText(c.typed));
        EXPECT_EQ(view->text(), c.typed);
        // QString::size() counts UTF-16 code units, not characters.
        EXPECT_EQ(view->text().size(), c.units);
        EXPECT_EQ(recorder->log.count("change:content"), c.keystrokes);
    }
}

TEST_F(TextInputs, ReturnKeyBreaksTheLineInAViewAndAsksTheFieldsDelegate) {
    ASSERT_TRUE(view->becomeFirstResponder());
    ASSERT_TRUE(plat::input::typeText("a\nb"));
    EXPECT_EQ(view->text(), "a\nb");
    EXPECT_TRUE(view->isFirstResponder()); // the return key ends nothing in a view

    ASSERT_TRUE(field->becomeFirstResponder());
    field->setText("555");
    // Drops what the view logged and the field's "begin", so that the log shows the effect of the
    // return key alone.
    recorder->log.clear();
    ASSERT_TRUE(plat::input::pressKey(Qt::Key_Return));
    EXPECT_EQ(recorder->log, (QStringList{"return:numberField"}));
    // The key puts no line break into a field and does not replace its text.
    EXPECT_EQ(field->text(), "555");
    EXPECT_TRUE(field->isEditing()); // ending it is the delegate's choice
}

TEST_F(TextInputs, ADelegateThatResignsOnReturnEndsTheEditingInsideTheCall) {
    // The editor's answer to the return key: resign, then answer YES.
    struct Resigning : plat::TextFieldDelegate {
        QStringList log;
        bool textFieldShouldReturn(plat::TextField& f) override {
            log << "return";
            f.resignFirstResponder();
            log << "answered";
            return true;
        }
        void textFieldDidEndEditing(plat::TextField&) override { log << "end"; }
    };
    auto delegate = std::make_shared<Resigning>();
    // Replaces the fixture's recorder for this field. The local shared pointer has to live to the
    // end of the test, since the field does not keep the delegate alive.
    field->setDelegate(delegate);
    ASSERT_TRUE(field->becomeFirstResponder());
    // Key_Enter is the keypad's key; it must ask the delegate just as Key_Return does.
    ASSERT_TRUE(plat::input::pressKey(Qt::Key_Enter));
    // "end" comes before "answered": editing ends while textFieldShouldReturn() is still running,
    // so the field has to cope with losing the first responder in the middle of its own key
    // handling.
    EXPECT_EQ(delegate->log, (QStringList{"return", "end", "answered"}));
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TextInputs, WithoutUserInteractionAnInputIgnoresTapsAndFocusButKeepsItsLook) {
    // A copy taken beforehand. Disabling the widget would also stop input, but would draw it
    // greyed; the enabled flag and the equal palette show that this switch is a separate one.
    const QPalette before = notes->palette();
    notes->setUserInteractionEnabled(false);
    EXPECT_FALSE(notes->isUserInteractionEnabled());
    EXPECT_EQ(notes->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(notes->isEnabled());
    EXPECT_EQ(notes->palette(), before);

    // The tap counts as delivered although the input does not react. The result of tap() says
    // nothing about what the target did with it, so the state is checked separately.
    ASSERT_TRUE(plat::input::tap(notes));
    EXPECT_FALSE(notes->isEditing());
    EXPECT_FALSE(notes->hasFocus());
    EXPECT_TRUE(recorder->log.isEmpty());

    notes->setUserInteractionEnabled(true);
    EXPECT_EQ(notes->focusPolicy(), Qt::StrongFocus);
    ASSERT_TRUE(plat::input::tap(notes));
    EXPECT_TRUE(notes->isEditing());
}

TEST_F(TextInputs, ATapOnAnInputWithoutUserInteractionReachesTheViewBeneath) {
    auto* button = new plat::Button(window.get());
    button->setGeometry(notes->geometry());
    button->show();
    // A child created later lies above its siblings, so without this the button would be on top
    // and would get the tap anyway, proving nothing about the input.
    notes->raise();
    int taps = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++taps; });
    notes->setUserInteractionEnabled(false);
    ASSERT_TRUE(plat::input::tap(notes));
    EXPECT_EQ(taps, 1);
    view->setUserInteractionEnabled(false);
    ASSERT_TRUE(view->becomeFirstResponder()); // code may still begin its editing
    // Typing reports success because there is a first responder to send the key to; that the key
    // was ignored shows only in the text.
    ASSERT_TRUE(plat::input::typeText("x"));
    EXPECT_EQ(view->text(), ""); // but the user's keys do not reach it
}

TEST_F(TextInputs, TappingAButtonLeavesTheInputEditing) {
    auto* button = new plat::Button(window.get());
    button->setGeometry(10, 300, 100, 40);
    button->show();
    ASSERT_TRUE(field->becomeFirstResponder());
    // A click that moved the focus to the button would take it from the field and so end the
    // editing.
    ASSERT_TRUE(plat::input::tap(button));
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(TextInputs, EditingEndsWhenTheInputLeavesTheWindow) {
    // Hidden itself, hidden with its screen, or destroyed.
    ASSERT_TRUE(field->becomeFirstResponder());
    field->hide();
    EXPECT_FALSE(field->isEditing());

    auto* screen = new QWidget(window.get());
    screen->setGeometry(window->rect());
    auto* inner = new plat::TextField(screen);
    inner->setObjectName("inner");
    inner->setDelegate(recorder);
    // The inner field was created before its parent is shown, so it appears with it and needs no
    // show() of its own.
    screen->show();
    ASSERT_TRUE(inner->becomeFirstResponder());
    // The inner field gets no hide() call of its own here; it has to notice that it went out of
    // sight with its parent.
    screen->hide();
    EXPECT_FALSE(inner->isEditing());

    screen->show();
    // Showing the screen again does not resume the editing, so it is begun anew. This accounts for
    // the second "begin:inner" in the log.
    ASSERT_TRUE(inner->becomeFirstResponder());
    // Destroys the field in the middle of its editing. The end callback must still go out under
    // the field's name, and the first responder must be cleared, or it would point to a destroyed
    // object.
    delete screen;
    EXPECT_EQ(plat::Responder::firstResponder(), nullptr);
    EXPECT_FALSE(plat::Keyboard::shared().isShown());
    EXPECT_EQ(recorder->log, (QStringList{"begin:numberField", "end:numberField", "begin:inner",
                                          "end:inner", "begin:inner", "end:inner"}));
}

TEST_F(TextInputs, FocusThatQtHandsOnByItselfBeginsNoEditing) {
    // A screen over the inputs closes while one of its own widgets has the focus: Qt gives the
    // focus to the next widget in the chain, which may be an input beneath.
    auto* cover = new QWidget(window.get());
    cover->setGeometry(window->rect());
    auto* row = new QWidget(cover);
    row->setFocusPolicy(Qt::StrongFocus);
    row->setGeometry(0, 0, 100, 40);
    cover->show();
    cover->raise();
    row->setFocus(Qt::MouseFocusReason);
    processEvents();
    ASSERT_TRUE(row->hasFocus());
    cover->hide();
    processEvents();
    // Where Qt moves the focus is left open; what matters is that no input took the new focus as a
    // wish to edit.
    EXPECT_FALSE(row->hasFocus());
    EXPECT_EQ(plat::Responder::firstResponder(), nullptr);
    EXPECT_FALSE(plat::Keyboard::shared().isShown());
    EXPECT_TRUE(recorder->log.isEmpty()) << recorder->log.join(' ').toStdString();

    // Nor does Tab: there is no such key on the device's keyboard.
    ASSERT_TRUE(field->becomeFirstResponder());
    recorder->log.clear();
    QWidget* next = field->nextInFocusChain();
    ASSERT_TRUE(next);
    // Passing the Tab reason does what the key would do. The next widget in the chain may or may
    // not be an input, so the log is checked: the field ends, and no "begin" follows.
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(recorder->log, QStringList{"end:numberField"});

    // A tap still does.
    ASSERT_TRUE(plat::input::tap(view));
    EXPECT_TRUE(view->isEditing());
}

TEST_F(TextInputs, AnotherWindowTakingTheFocusDoesNotEndEditing) {
    ASSERT_TRUE(view->becomeFirstResponder());
    QWidget other;
    other.show();
    // Qt takes the focus from the editing input here, giving the change of active window as the
    // reason. The input must tell this from focus moving to another widget in its own window,
    // which does end editing.
    other.activateWindow();
    processEvents();
    EXPECT_TRUE(view->isFirstResponder());
    window->activateWindow();
    processEvents();
    EXPECT_TRUE(view->isFirstResponder());
    // Coming back to the window must not add a second "begin" either.
    EXPECT_EQ(recorder->log, (QStringList{"begin:content"}));
}

TEST_F(TextInputs, AMinimisedWindowIsNoInputLeavingIt) {
    ASSERT_TRUE(view->becomeFirstResponder());
    // Hide events caused by minimising come from the window system, not from a call to hide(), and
    // must not be taken for the input going off the screen.
    window->showMinimized();
    processEvents();
    EXPECT_TRUE(view->isFirstResponder());
    window->showNormal();
    processEvents();
    EXPECT_TRUE(view->isFirstResponder());
}

TEST_F(TextInputs, TheDelegateIsNotOwnedAndAGoneDelegateHearsNothing) {
    std::weak_ptr<Recorder> watch = recorder;
    // A second owner shows that the watch expires with the last reference and not before. Were an
    // input to own the recorder, it would still be alive after kept is reset.
    auto kept = recorder;
    recorder.reset();
    EXPECT_FALSE(watch.expired());
    kept.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(field->delegate(), nullptr);
    // From here on, begin, return, end and change each happen with no delegate to tell; the inputs
    // must go on working and take the text.
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(plat::input::pressKey(Qt::Key_Return));
    ASSERT_TRUE(view->becomeFirstResponder());
    ASSERT_TRUE(plat::input::typeText("ok"));
    EXPECT_EQ(view->text(), "ok");
    recorder = std::make_shared<Recorder>(); // for TearDown
}

TEST_F(TextInputs, AnEndCallbackMayMoveTheFirstResponderElsewhere) {
    // The end of the view's editing hands the first responder to the notes field; a later
    // request for the number field still ends it first, so one input edits at a time.
    struct Handing : plat::TextViewDelegate {
        // Not owned, and dereferenced without a check, so it has to be set before the view's
        // editing can end.
        plat::TextField* next = nullptr;
        void textViewDidEndEditing(plat::TextView&) override { next->becomeFirstResponder(); }
    };
    auto handing = std::make_shared<Handing>();
    handing->next = notes;
    view->setDelegate(handing);
    ASSERT_TRUE(view->becomeFirstResponder());
    // One call sets off a chain: the view ends, its delegate makes the notes field begin, the
    // notes field is ended in turn, and then the number field begins. The view is missing from the
    // recorder's log because it reports to the other delegate here.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_FALSE(notes->isEditing());
    EXPECT_EQ(recorder->log,
              (QStringList{"begin:notesField", "end:notesField", "begin:numberField"}));
}

TEST_F(TextInputs, TheKeyboardShowsWhileAnInputEditsWithoutFlickerBetweenInputs) {
    auto& keyboard = plat::Keyboard::shared();
    // Runs what is still queued before the spy is attached, so that it counts changes made by this
    // test alone.
    processEvents();
    QSignalSpy spy(&keyboard, &plat::Keyboard::shownChanged);
    EXPECT_FALSE(keyboard.isShown());
    // 264 + 216 = 480: the keyboard reaches down to the bottom edge of a 320 by 480 screen.
    EXPECT_EQ(plat::Keyboard::frame(), QRect(0, 264, 320, 216));

    ASSERT_TRUE(plat::input::tap(view));
    EXPECT_TRUE(keyboard.isShown());
    ASSERT_TRUE(plat::input::tap(field)); // from one input to the next
    processEvents();
    EXPECT_TRUE(keyboard.isShown());
    field->resignFirstResponder();
    // Hidden at once, before events are processed again.
    EXPECT_FALSE(keyboard.isShown());
    processEvents();
    // One change to shown and one to hidden. A keyboard that hid and came back between the two
    // inputs would give 4.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
}

TEST_F(TextInputs, ClearingSelectsAllAndDeletesInOneChange) {
    view->setText("some text");
    ASSERT_TRUE(view->becomeFirstResponder());
    // Selecting sends no change; Backspace then removes the nine characters as one change, not
    // nine.
    ASSERT_TRUE(plat::input::pressKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(plat::input::pressKey(Qt::Key_Backspace));
    EXPECT_EQ(view->text(), "");
    EXPECT_EQ(recorder->log, (QStringList{"begin:content", "change:content"}));
}

TEST_F(TextInputs, TextColourAndInsetsAreKept) {
    view->setTextColor(plat::Color::lightGrayColor());
    EXPECT_EQ(view->textColor(), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3));
    // The order is top, left, bottom, right. Four different values make a mixed-up side show; the
    // left one, 8, is also measured on the viewport below.
    view->setContentInset(plat::UIEdgeInsetsMake(4, 8, 12, 16));
    EXPECT_EQ(view->contentInset(), plat::UIEdgeInsetsMake(4, 8, 12, 16));
    EXPECT_EQ(view->viewport()->geometry().left() - view->contentsRect().left(), 8);
    view->setContentInset(plat::UIEdgeInsetsZero);
    EXPECT_EQ(view->viewport()->geometry(), view->contentsRect());
    field->setTextColor(plat::Color::blackColor());
    EXPECT_EQ(field->textColor(), QColor(Qt::black));
}

TEST(SyntheticInput, NothingToTypeIntoWithoutAFirstResponder) {
    // A precondition rather than a result: the pointer is static, so this depends on earlier tests
    // having ended their editing.
    ASSERT_EQ(plat::Responder::firstResponder(), nullptr);
    EXPECT_FALSE(plat::input::typeText("x"));
    EXPECT_FALSE(plat::input::pressKey(Qt::Key_Return));
    // Not shown, so there is no place on a window where a tap could land.
    plat::TextField hidden;
    EXPECT_FALSE(plat::input::tap(&hidden));
}

} // namespace

// A style sheet above the controls (the device's frame has one) makes Qt put back the palette
// a control had when first polished whenever it moves to another parent; the colour set last
// must survive that, as a screen is detached when covered and attached again when shown.
TEST(TextColors, SurviveAScreenBeingDetachedUnderAStyleSheet) {
    auto window = controls_test::makeWindow();
    // The rule matches none of the three controls; that a style sheet is set above them is enough
    // to bring in Qt's handling of palettes.
    window->setStyleSheet(QStringLiteral("#deviceFrame { background: #1b1b1d; }"));
    auto* screen = new QWidget(window.get());
    auto* view = new plat::TextView(screen);
    auto* field = new plat::TextField(screen);
    auto* label = new plat::Label(screen);
    const QColor first = plat::Color::lightGrayColor();
    const QColor second = plat::Color::blackColor();
    view->setTextColor(first);
    field->setTextColor(first);
    label->setTextColor(first);
    // Showing polishes the controls while they have the first colour, so this is the palette Qt
    // would put back. The second colour is set after that, which makes the two cases
    // distinguishable.
    screen->show();
    processEvents();
    view->setTextColor(second);
    field->setTextColor(second);
    label->setTextColor(second);

    screen->hide();
    // Without a parent the screen is a window of its own and nobody's to delete until it is
    // attached again. Changing the parent also hides a widget, hence the new show().
    screen->setParent(nullptr);
    screen->setParent(window.get());
    screen->show();
    processEvents();
    EXPECT_EQ(view->textColor(), second);
    // textColor() could report a remembered colour that is no longer drawn, so the palette is read
    // as well.
    EXPECT_EQ(view->palette().color(QPalette::Text), second);
    EXPECT_EQ(field->textColor(), second);
    EXPECT_EQ(label->textColor(), second);
    EXPECT_EQ(label->palette().color(QPalette::Text), second);
}

// A field that is not editing shows the start of a text too long for it, whether code put the
// text in or the user typed it; while the user types, the caret stays where the typing is.
TEST_F(TextInputs, AFieldNotEditingShowsTheStartOfALongText) {
    const QString longName = "Maximiliane Alexandra von Hohenzollern-Sigmaringen";
    field->setText(longName);
    EXPECT_EQ(field->cursorPosition(), 0) << "set by code";
    ASSERT_TRUE(plat::input::tap(field));
    // The tap puts the caret wherever it landed, so it is moved behind the last character, without
    // selecting, before typing.
    field->end(false);
    ASSERT_TRUE(plat::input::typeText(" und Tochter"));
    EXPECT_EQ(field->cursorPosition(), field->text().length()) << "typing stays at the caret";
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(field->cursorPosition(), 0) << "once editing ends";
}
