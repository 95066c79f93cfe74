/*
 * Drives a ComposeScreen made from its interface file with synthetic taps and keys, without the
 * automation runner. The tests go from the controls' loaded properties, through delegate calls and
 * actions, to what happens to editing when a screen is covered or popped, and to a view laid over
 * the navigation stack. Callbacks are read from the screen's log in the order they came. After
 * each push or pop, settle() must run before checking, because the transitions are animated.
 */
#include "ScreenFixture.h"

#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/Transform.h"

#include <gtest/gtest.h>

using controls_test::ComposeScreen;
using controls_test::need;
using controls_test::ScreenTest;

namespace {

constexpr double kMinute = 1806226200.0; // 2027-03-28T09:30:00Z

TEST_F(ScreenTest, AnInterfaceFileMakesThePlatformsControlsWithTheirProperties) {
    ASSERT_TRUE(screen->numberField && screen->notesField && screen->content && screen->countlb &&
                screen->saveButton && screen->dtPicker && screen->indiPhoneNumberlb);
    EXPECT_FALSE(need(screen->notesField)->isUserInteractionEnabled());
    EXPECT_TRUE(need(screen->numberField)->isUserInteractionEnabled());
    EXPECT_EQ(need(screen->content)->textColor(), QColor(170, 170, 170));
    EXPECT_EQ(need(screen->saveButton)->currentTitle(), "Save");
    EXPECT_EQ(need(screen->dtPicker)->datePickerMode(), plat::UIDatePickerModeDateAndTime);
    EXPECT_TRUE(need(screen->indiPhoneNumberlb)->isHidden());
    EXPECT_FALSE(need(screen->countlb)->isUserInteractionEnabled());
}

TEST_F(ScreenTest, TheFileMakesTheScreenTheInputsDelegateAndConnectsTheActions) {
    ASSERT_TRUE(plat::input::tap(screen->content));
    ASSERT_TRUE(plat::input::typeText("Hi"));
    EXPECT_EQ(need(screen->countlb)->text(), "2");
    ASSERT_TRUE(plat::input::tap(screen->numberField));
    // The newline acts as the return key: it yields "return:numberField" and ends the editing, and
    // the text stays "555".
    ASSERT_TRUE(plat::input::typeText("555\n"));
    EXPECT_EQ(need(screen->numberField)->text(), "555");
    EXPECT_EQ(screen->log,
              (QStringList{"begin:content", "change:content", "change:content", "end:content",
                           "begin:numberField", "return:numberField", "end:numberField"}));

    screen->log.clear();
    ASSERT_TRUE(plat::input::tap(screen->notesField)); // takes no touches
    ASSERT_TRUE(plat::input::tap(screen->saveButton));
    // setDate() sends no action, so the one "dateChanged" below comes from pickDate(). The 17
    // seconds set here survive the pick: minute + 60 becomes minute + 60 + 17.
    need(screen->dtPicker)->setDate(plat::Date::fromUnixSeconds(kMinute + 17));
    need(screen->dtPicker)->pickDate(plat::Date::fromUnixSeconds(kMinute + 60));
    EXPECT_EQ(screen->log, (QStringList{"saveSms", "dateChanged"}));
    EXPECT_EQ(need(screen->dtPicker)->date().unixSeconds(), kMinute + 60 + 17);
}

TEST_F(ScreenTest, ACoveredScreensInputEndsItsEditing) {
    ASSERT_TRUE(need(screen->content)->becomeFirstResponder());
    nav->pushViewControllerAnimated(std::make_shared<plat::ViewController>(), true);
    settle();
    EXPECT_EQ(screen->log, (QStringList{"begin:content", "end:content"}));
    EXPECT_FALSE(plat::Keyboard::shared().isShown());
}

TEST_F(ScreenTest, APoppedScreensInputEndsItsEditingWhileTheScreenCanStillHear) {
    // Lives outside the screen, because the screen and its own log are gone by the time the
    // callbacks are checked.
    QStringList journal;
    {
        // Held only within this block, so that the navigation stack is the sole owner afterwards
        // and the pop really destroys the screen.
        auto second = std::make_shared<ComposeScreen>();
        second->journal = &journal;
        nav->pushViewControllerAnimated(second, true);
        settle();
        ASSERT_TRUE(plat::input::tap(second->numberField));
    }
    nav->popViewControllerAnimated(true); // the stack held the last reference
    settle();
    EXPECT_EQ(journal, (QStringList{"begin:numberField", "end:numberField"}));
    // The destroyed field must not remain the first responder.
    EXPECT_EQ(plat::Responder::firstResponder(), nullptr);
}

TEST_F(ScreenTest, AViewAddedToTheWindowLiesAboveEveryScreen) {
    // The keyboard-dismiss button: made without a superview, put on the window, raised.
    auto made = plat::Button::buttonWithType(plat::UIButtonTypeCustom);
    plat::Button* button = made.get();
    // Turns null if the button is deleted, so the test can stop before it uses the raw pointer
    // again.
    QPointer<plat::Button> watch = button;
    int taps = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++taps; });
    button->setGeometry(275, 480, 40, 30);
    // The window takes over ownership here; from now on the test keeps plain pointers only.
    window->addSubview(made.release());
    EXPECT_EQ(button->parent(), window.get());
    // The transform moves where the button is presented, not the geometry it was given: y goes
    // from 480 to 480 - 250 = 230.
    plat::setTransform(button, plat::CGAffineTransformMakeTranslation(0, -250));
    EXPECT_EQ(plat::presentationFrame(button), QRect(275, 230, 40, 30));

    // The new screen arrives after the button and must still end up beneath it.
    nav->pushViewControllerAnimated(std::make_shared<plat::ViewController>(), true);
    settle();
    ASSERT_TRUE(watch);
    // This point lies inside the moved frame, which spans x 275 to 314 and y 230 to 259.
    EXPECT_EQ(window->childAt(290, 245), button);
    ASSERT_TRUE(plat::input::tap(button));
    EXPECT_EQ(taps, 1);
}

} // namespace
