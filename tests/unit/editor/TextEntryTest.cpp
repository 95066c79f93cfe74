/*
 * Drives the SMS editor through synthetic taps and keys, and checks what beginning and ending an
 * edit does to the placeholder, the count, the dismiss button and the indicators. Loops that open
 * several editors pop to the root controller and settle before the next round. The newest dismiss
 * button and the number taken from the field are read through static functions of addSMSVc, so
 * neither is tied to one editor object. The button's drawn position follows the view animations,
 * which a test either steps by hand or runs to their end.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/Color.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/Transform.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "screens/addSMSVc.h"
#include "tests/unit/editor/EditorFixture.h"

#include <QEvent>

#include <optional>

using namespace editor_test;

namespace {

const char* const kPlaceholder = "Enter Your SMS content Here";

class TextEntry : public EditorTest {
protected:
    // Ends the editing of the text view by tapping the keyboard-dismiss button, as the user does.
    bool tapDismissButton() {
        // Finishing the slide first sends the tap to a button at rest, not to one still on its way
        // up.
        plat::ViewAnimation::finishAll();
        return tap(addSMSVc::disKeyBtnValue());
    }
    // The button at rest after its slide.
    QRect restingFrame() {
        // plat::frame stays at y 480 throughout; the presentation frame adds the transform, so a
        // raised button rests at 480 - 250 = 230 and a lowered one at 480 + 250 = 730.
        plat::ViewAnimation::finishAll();
        return plat::presentationFrame(addSMSVc::disKeyBtnValue());
    }
};

// The flags hold isHidden(), so false means that the item shows. The order matters, since the
// tests fill the struct by position.
struct Indicators {
    bool setTimeHidden;
    bool phoneHidden;
    bool saveHidden;
    friend bool operator==(const Indicators&, const Indicators&) = default;
    // Lets GoogleTest print the flags by name when a comparison fails.
    friend std::ostream& operator<<(std::ostream& os, const Indicators& i) {
        return os << "{indiSetTimelb " << i.setTimeHidden << ", indiPhoneNumberlb " << i.phoneHidden
                  << ", saveButton " << i.saveHidden << "}";
    }
};

Indicators indicatorsOf(addSMSVc& editor) {
    return {filled(editor.indiSetTimelb).isHidden(), filled(editor.indiPhoneNumberlb).isHidden(),
            filled(editor.saveButton).isHidden()};
}

} // namespace

TEST_F(TextEntry, ThePlaceholderGoesWhenEditingBeginsAndComesBackOnAnEmptyText) {
    auto editor = openAddEditor();
    plat::TextView& content = filled(editor->content);
    // Read before the tap, so the test does not depend on what the label says in a new editor.
    const QString countBefore = filled(editor->countlb).text();

    ASSERT_TRUE(tap(editor->content));
    EXPECT_EQ(content.text(), "");
    EXPECT_EQ(content.textColor(), plat::Color::blackColor());
    EXPECT_EQ(filled(editor->countlb).text(), countBefore) << "the count is not touched";

    ASSERT_TRUE(plat::input::typeText("Hi"));
    // Two presses for the two letters of "Hi": the text is empty after the second, which is what
    // brings the placeholder back later.
    ASSERT_TRUE(plat::input::pressKey(Qt::Key_Backspace));
    ASSERT_TRUE(plat::input::pressKey(Qt::Key_Backspace));
    EXPECT_EQ(filled(editor->countlb).text(), "0") << "from the last change";
    ASSERT_TRUE(tapDismissButton());
    EXPECT_FALSE(content.isEditing());
    EXPECT_EQ(content.text(), kPlaceholder);
    EXPECT_EQ(content.textColor(), plat::Color::lightGrayColor());
    // The returning placeholder is not counted as text: the label stays at 0 and does not jump to
    // its 27 characters.
    EXPECT_EQ(filled(editor->countlb).text(), "0");
}

TEST_F(TextEntry, ATextThatIsNotEmptyStaysBlackAtTheEndOfEditing) {
    // Spaces and line breaks are text; a typed placeholder is cleared when editing begins again.
    struct Case {
        const char* typed;
        const char* afterNextBegin;
    };
    // The last case shows that beginning an edit goes by the text and not by its colour: the typed
    // placeholder is black, yet it is cleared.
    const Case cases[] = {{"   ", "   "}, {"\n\n", "\n\n"}, {kPlaceholder, ""}};
    for (const Case& c : cases) {
        auto editor = openAddEditor();
        plat::TextView& content = filled(editor->content);
        ASSERT_TRUE(typeInto(editor->content, QString::fromUtf8(c.typed)));
        ASSERT_TRUE(tapDismissButton());
        EXPECT_EQ(content.text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(content.textColor(), plat::Color::blackColor()) << c.typed;
        ASSERT_TRUE(tap(editor->content));
        EXPECT_EQ(content.text(), QString::fromUtf8(c.afterNextBegin));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(TextEntry, TheCountIsTheLengthInUtf16Units) {
    struct Case {
        const char* typed;
        const char* count;
    };
    // The literals are UTF-8 bytes, but the count is of QString units. The emoji is four bytes and
    // becomes a surrogate pair, so "a", emoji, space, "b" gives 1 + 2 + 1 + 1 = 5, while the
    // accented word is five bytes and three units.
    const Case cases[] = {
        {"abc", "3"},
        {"\xF0\x9F\x98\x80", "2"},    // an emoji outside the Basic Multilingual Plane
        {"a\xF0\x9F\x98\x80 b", "5"}, // with the letters and the space around it
        {"\xC3\xA9t\xC3\xA9", "3"},   // accented letters are one unit each
        {"a\nb", "3"},                // the return key enters a line break
        {"  ", "2"},
    };
    for (const Case& c : cases) {
        auto editor = openAddEditor();
        ASSERT_TRUE(typeInto(editor->content, QString::fromUtf8(c.typed)));
        EXPECT_EQ(filled(editor->countlb).text(), c.count) << c.typed;
        // Comparing the text as well catches a right count over wrongly entered characters.
        EXPECT_EQ(filled(editor->content).text(), QString::fromUtf8(c.typed));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(TextEntry, ALongTextHasNoLimit) {
    auto editor = openAddEditor();
    // 500 is well past the 160 characters that fit in a single plain SMS.
    ASSERT_TRUE(typeInto(editor->content, QString(500, QLatin1Char('x'))));
    EXPECT_EQ(filled(editor->countlb).text(), "500");
}

TEST_F(TextEntry, TheDismissButtonRisesIntoTheFirstWindowAndSinksOutOfView) {
    auto editor = openAddEditor();
    // Needs the static button to be null when the test starts; a button carried over from an
    // earlier test would fail here.
    EXPECT_EQ(addSMSVc::disKeyBtnValue(), nullptr) << "none before the first editing";
    ASSERT_TRUE(tap(editor->content));
    plat::Button* button = addSMSVc::disKeyBtnValue();
    ASSERT_TRUE(button);
    const auto windows = plat::Application::sharedApplication().windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(button->parentWidget(), windows.front()) << "a direct subview of the first window";
    EXPECT_EQ(plat::frame(button), QRect(275, 480, 40, 30));
    // The transform has its final value as soon as the slide begins; only the presentation frame
    // moves with time.
    EXPECT_EQ(plat::transform(button), plat::CGAffineTransformMakeTranslation(0, -250));

    // The slide takes 0.3 s from the frame to 250 points above it.
    plat::ViewAnimation::advance(0.15);
    // Only bounds are checked, so the test does not fix the easing curve; a linear slide would be
    // at 355 here.
    const int halfway = plat::presentationFrame(button).y();
    EXPECT_LT(halfway, 480);
    EXPECT_GT(halfway, 230);
    plat::ViewAnimation::advance(0.15);
    EXPECT_EQ(plat::presentationFrame(button), QRect(275, 230, 40, 30));
    EXPECT_TRUE(plat::ViewAnimation::isSettled());

    ASSERT_TRUE(tap(button));
    EXPECT_EQ(addSMSVc::disKeyBtnValue(), button) << "the lowered button stays the newest";
    // The new translation replaces the old one and is measured from the frame, so the button
    // travels 500 points, from 230 to 730.
    EXPECT_EQ(plat::transform(button), plat::CGAffineTransformMakeTranslation(0, 250));
    // Stopping at 0.29 s and then adding 0.01 s pins the length of the way down to 0.3 s as well.
    plat::ViewAnimation::advance(0.29);
    EXPECT_FALSE(plat::ViewAnimation::isSettled());
    plat::ViewAnimation::advance(0.01);
    EXPECT_EQ(plat::presentationFrame(button), QRect(275, 730, 40, 30)) << "out of view";
    EXPECT_FALSE(button->isHidden()) << "lowered, not hidden";
}

TEST_F(TextEntry, MovingFromTheTextToTheNumberLowersOneButtonAndRaisesANewOne) {
    auto editor = openAddEditor();
    ASSERT_TRUE(tap(editor->content));
    // QPointer turns null when the button is deleted, which lets the checks below tell a deleted
    // button from one that stayed.
    QPointer<plat::Button> first = addSMSVc::disKeyBtnValue();
    ASSERT_TRUE(first);
    // The earlier button may be taken out of the window once a newer one is raised: its
    // transform is read as it leaves (hidden, then deleted), or at the end if it stays.
    struct LeaveWatch : QObject {
        std::optional<plat::AffineTransform> atLeave;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Only the first leaving event is recorded, so a later one cannot overwrite the
            // transform that the button left with.
            if (!atLeave &&
                (event->type() == QEvent::Hide || event->type() == QEvent::ParentChange))
                atLeave = plat::transform(static_cast<QWidget*>(watched));
            // False passes the event on, so watching does not change how the button leaves.
            return false;
        }
    } watch;
    // Installed before the tap, because that tap is what may remove the earlier button.
    first->installEventFilter(&watch);
    ASSERT_TRUE(tap(editor->numberField));
    plat::Button* second = addSMSVc::disKeyBtnValue();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.data());
    EXPECT_EQ(plat::transform(second), plat::CGAffineTransformMakeTranslation(0, -250));
    ASSERT_TRUE(first || watch.atLeave) << "a deleted button was seen leaving";
    // Uses the recorded transform if the button left, and otherwise reads the one it has now.
    EXPECT_EQ(watch.atLeave ? *watch.atLeave : plat::transform(first),
              plat::CGAffineTransformMakeTranslation(0, 250))
        << "the earlier button was lowered before it was taken away";
    if (first)
        first->removeEventFilter(&watch);
    // The static button is now the second one, so this checks that the new button came to rest
    // raised.
    EXPECT_EQ(restingFrame(), QRect(275, 230, 40, 30));
}

TEST_F(TextEntry, TheReturnKeyAndTheButtonEndTheNumberAlike) {
    enum class End { ReturnKey, Button };
    for (End end : {End::ReturnKey, End::Button}) {
        auto editor = openAddEditor();
        pickTime(*editor, at("2027-03-28T12:00:00Z"));
        ASSERT_TRUE(typeInto(editor->numberField, "0170 555"));
        // The value is static, so the second round also shows that the first round's number is not
        // carried into a new editor.
        EXPECT_EQ(addSMSVc::numberStringValue(), "") << "nothing is taken while typing";
        EXPECT_EQ(indicatorsOf(*editor), (Indicators{true, false, true})) << "nor shown";
        // Cleared so that the line looked for below can only come from this end of editing.
        log.clear();
        if (end == End::ReturnKey) {
            ASSERT_TRUE(plat::input::pressKey(Qt::Key_Return));
            settle();
        } else {
            ASSERT_TRUE(tapDismissButton());
        }
        EXPECT_FALSE(filled(editor->numberField).isEditing());
        EXPECT_TRUE(log.contains("did endi edit"));
        EXPECT_EQ(addSMSVc::numberStringValue(), "0170 555");
        EXPECT_EQ(indicatorsOf(*editor), (Indicators{true, true, false}));
        EXPECT_EQ(restingFrame(), QRect(275, 730, 40, 30));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// In each case exactly one of the three items shows. Without a valid time it is the time
// indicator, whatever the field holds; with one, it is the phone indicator for an empty field and
// the save button otherwise. Only emptiness counts: a single space or letters bring up the save
// button.
TEST_F(TextEntry, TheNumberFieldEndsInEveryStateOfTheSendTime) {
    struct Case {
        const char* what;
        const char* picked; // null: no time picked (the creation moment)
        const char* typed;
        Indicators expected;
    };
    const Case cases[] = {
        {"no valid time", nullptr, "0170 1", {false, true, true}},
        {"a past time", "2027-03-28T08:00:00Z", "0170 1", {false, true, true}},
        {"valid, empty field", "2027-03-28T12:00:00Z", "", {true, false, true}},
        {"valid, a single space", "2027-03-28T12:00:00Z", " ", {true, true, false}},
        {"valid, letters", "2027-03-28T12:00:00Z", "call me", {true, true, false}},
    };
    for (const Case& c : cases) {
        auto editor = openAddEditor();
        if (c.picked)
            pickTime(*editor, at(c.picked));
        ASSERT_TRUE(typeInto(editor->numberField, QString::fromUtf8(c.typed)));
        // Calls the editor's method directly, without going through the button.
        editor->dismiskeybd();
        EXPECT_EQ(indicatorsOf(*editor), c.expected) << c.what;
        EXPECT_EQ(addSMSVc::numberStringValue(), QString::fromUtf8(c.typed))
            << c.what << ": taken unchanged, valid time or not";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(TextEntry, TheButtonWhileTheTextEditsEndsOnlyTheText) {
    auto editor = openAddEditor();
    pickTime(*editor, at("2027-03-28T12:00:00Z"));
    ASSERT_TRUE(typeInto(editor->numberField, "0170 1"));
    ASSERT_TRUE(tap(editor->content)); // the number ends, the text begins
    // Fixes the starting point: the number was taken when the text began, before the field is
    // emptied below.
    ASSERT_EQ(addSMSVc::numberStringValue(), "0170 1");
    ASSERT_TRUE(plat::input::typeText("Hello"));
    // The number field is changed behind the editor's back; only its own end would take it.
    filled(editor->numberField).setText("");
    // Moving to the text has already ended the number once; clearing the log drops any line from
    // that.
    log.clear();
    ASSERT_TRUE(tapDismissButton());
    EXPECT_FALSE(filled(editor->content).isEditing());
    EXPECT_FALSE(log.contains("did endi edit"));
    // Had the button ended the number too, the emptied field would have been taken, leaving ""
    // here and the phone indicator showing below.
    EXPECT_EQ(addSMSVc::numberStringValue(), "0170 1");
    EXPECT_EQ(indicatorsOf(*editor), (Indicators{true, true, false}));
    EXPECT_EQ(filled(editor->content).text(), "Hello");
}

TEST_F(TextEntry, LeavingTheScreenWhileEditingLowersTheButton) {
    // Saving, going back, or opening the picker takes the editor off screen: editing ends first.
    enum class Leave { Back, Picker };
    for (Leave leave : {Leave::Back, Leave::Picker}) {
        auto editor = openAddEditor();
        ASSERT_TRUE(typeInto(editor->numberField, "0170 2"));
        if (leave == Leave::Back) {
            nav->popViewControllerAnimated(true);
            settle();
        } else {
            ASSERT_TRUE(tap(editor->setTimeButton));
        }
        // No dismiss button or return key was used, so leaving the screen alone must have taken
        // the number.
        EXPECT_EQ(addSMSVc::numberStringValue(), "0170 2");
        EXPECT_EQ(plat::transform(addSMSVc::disKeyBtnValue()),
                  plat::CGAffineTransformMakeTranslation(0, 250));
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(TextEntry, TheTextKeepsItsColourWhileAnotherScreenCoversTheEditor) {
    auto editor = openAddEditor();
    ASSERT_TRUE(typeInto(editor->content, "See you"));
    editor->dismiskeybd();
    pickTime(*editor, at("2027-03-28T12:00:00Z"));
    // Read after the send time was picked: coming back must not put the placeholder or its light
    // gray over typed text.
    EXPECT_EQ(filled(editor->content).textColor(), plat::Color::blackColor());
    EXPECT_EQ(filled(editor->content).text(), "See you");
}
