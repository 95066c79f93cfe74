/*
 * Drives a device window the way a person would, through clicks, menu actions, typing and
 * window-state changes, and compares what the application, its delegate and the widgets then
 * report. The tests share the fixture's device, window, delegate and app(). The delegate's calls
 * pile up in one list, so a test that goes away and comes back clears it between the two halves.
 * After presenting a notification the tests call settle() before they read the banner, the cards
 * or the list. The later tests look at drawing: card wrapping, palettes and the pixels beside the
 * notification list.
 */
#include "DeviceFixture.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/device/Banner.h"
#include "platform/ui/device/HomeScreen.h"
#include "platform/ui/device/NotificationCard.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using device_tests::DeviceTest;
using plat::ApplicationState;
using Calls = std::vector<std::string>;

// Compared as whole vectors, so order and number both count: a transition reported twice gives
// four entries and fails, as does a swapped pair.
const Calls kToBackground = {"willResignActive", "didEnterBackground"};
const Calls kToForeground = {"willEnterForeground", "didBecomeActive"};

// The body is decoded into a QString of its own, so a caller may pass the data of a temporary, as
// the wrapping test does with toUtf8().constData().
plat::LocalNotification notification(const char* body) {
    plat::LocalNotification n;
    n.alertBody = QString::fromUtf8(body);
    n.alertAction = "View Details";
    return n;
}

TEST_F(DeviceTest, HomeSendsTheApplicationAwayAndTheIconBringsItBack) {
    QTest::mouseClick(device->homeButton(), Qt::LeftButton);
    EXPECT_EQ(delegate->calls, kToBackground);
    EXPECT_EQ(app().applicationState(), ApplicationState::Background);
    EXPECT_TRUE(device->showsHomeScreen());

    delegate->calls.clear();
    QTest::mouseClick(device->homeScreen()->iconButton(), Qt::LeftButton);
    EXPECT_EQ(delegate->calls, kToForeground);
    EXPECT_EQ(app().applicationState(), ApplicationState::Active);
    EXPECT_FALSE(device->showsHomeScreen());
}

TEST_F(DeviceTest, EveryWayToTheBackgroundAndBackCallsTheDelegateOnce) {
    struct Way {
        const char* name;
        std::function<void()> away;
        std::function<void()> back;
    };
    // Each way is a pair of closures over the fixture's device. The close entry also expects
    // close() to return false: the window refuses to close and goes to the background instead.
    const std::vector<Way> ways = {
        {"menu Home, icon", [&] { device->homeAction()->trigger(); },
         [&] { device->homeScreen()->iconButton()->click(); }},
        {"minimise, restore", [&] { device->setWindowState(Qt::WindowMinimized); },
         [&] { device->setWindowState(Qt::WindowNoState); }},
        {"close, another launch", [&] { EXPECT_FALSE(device->close()); },
         [&] { device->bringToForeground(); }},
        {"minimise, another launch", [&] { device->showMinimized(); },
         [&] { device->bringToForeground(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        delegate->calls.clear();
        way.away();
        way.away(); // a second press changes nothing
        EXPECT_EQ(delegate->calls, kToBackground);
        EXPECT_EQ(app().applicationState(), ApplicationState::Background);
        EXPECT_TRUE(device->showsHomeScreen());
        // Without this the two calls from going away would stand before the two from coming back,
        // and the comparison with kToForeground would fail.
        delegate->calls.clear();
        way.back();
        EXPECT_EQ(delegate->calls, kToForeground);
        EXPECT_EQ(app().applicationState(), ApplicationState::Active);
        EXPECT_FALSE(device->showsHomeScreen());
        // Matters most for the minimised ways: bringToForeground() has to undo the window state as
        // well as wake the application.
        EXPECT_FALSE(device->isMinimized());
        EXPECT_TRUE(device->isVisible());
    }
}

TEST_F(DeviceTest, TheIconOnlyWorksFromTheHomeScreen) {
    // The application is still in front here, so opening it is refused with false and the delegate
    // hears nothing, not even a repeated didBecomeActive.
    EXPECT_FALSE(device->openApplication());
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(DeviceTest, QuitIsAskedForNotDoneByTheWindow) {
    // The spy counts only what is emitted after it is connected, so it has to exist before the
    // action is triggered.
    QSignalSpy quit(device.get(), &plat::device::DeviceWindow::quitRequested);
    device->quitAction()->trigger();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(delegate->calls.empty()); // the session terminates, then exits
}

class CountingScreen : public plat::ViewController {
public:
    int warnings = 0;
    void didReceiveMemoryWarning() override {
        ++warnings;
        // The base class still gets the warning, so counting it does not replace the ordinary
        // handling.
        ViewController::didReceiveMemoryWarning();
    }
};

TEST_F(DeviceTest, SimulateMemoryWarningReachesTheScreens) {
    // The test keeps its own shared pointer, so the count can be read whatever the window does
    // with its controller.
    auto screen = std::make_shared<CountingScreen>();
    window->setRootViewController(screen);
    device->memoryWarningAction()->trigger();
    EXPECT_EQ(screen->warnings, 1);
}

TEST_F(DeviceTest, NotificationsShowOnABannerAndOnTheHomeScreenNewestFirst) {
    app().presentLocalNotificationNow(notification("A SMS is sent to: 111"));
    settle();
    EXPECT_TRUE(device->banner()->isShowing());
    EXPECT_EQ(device->banner()->body(), "A SMS is sent to: 111");

    device->pressHome();
    // Two arrive with no settle() between them: the banner must end on the later one, while the
    // list must keep both.
    app().presentLocalNotificationNow(notification("A SMS is sent to: 222"));
    app().presentLocalNotificationNow(notification("A SMS is sent to: 333"));
    settle();
    EXPECT_EQ(device->banner()->body(), "A SMS is sent to: 333");
    // The list also holds 111, which came while the application was in front. The parentheses
    // around the QStringList keep the commas inside its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(
        device->homeScreen()->notificationBodies(),
        (QStringList{"A SMS is sent to: 333", "A SMS is sent to: 222", "A SMS is sent to: 111"}));

    // A tap on the banner brings the application back.
    QTest::mouseClick(device->banner(), Qt::LeftButton);
    EXPECT_EQ(app().applicationState(), ApplicationState::Active);
    EXPECT_FALSE(device->banner()->isShowing());
}

// Nobody sees the home screen at launch, so it is made at the first Home; it then lists what
// was presented in the foreground before it was made, and follows from there.
TEST_F(DeviceTest, TheHomeScreenIsMadeAtTheFirstHomeWithWhatCameBefore) {
    // Looked up with findChild because homeScreen() hands one out even where Home was never
    // pressed, as the next test relies on, so asking it would spoil the check.
    EXPECT_EQ(device->findChild<plat::device::HomeScreen*>(), nullptr);
    app().presentLocalNotificationNow(notification("before"));
    settle();
    EXPECT_EQ(device->findChild<plat::device::HomeScreen*>(), nullptr);

    device->pressHome();
    const auto* made = device->findChild<plat::device::HomeScreen*>();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(device->showsHomeScreen());
    app().presentLocalNotificationNow(notification("after"));
    settle();
    EXPECT_EQ(made->notificationBodies(), (QStringList{"after", "before"}));
    // The banner lies over it.
    const QWidget* banner = device->banner();
    // childAt() passes over hidden widgets, so the banner must be showing for the next lookup to
    // mean anything.
    ASSERT_TRUE(device->banner()->isShowing());
    const QWidget* top = device->screen()->childAt(banner->geometry().center());
    // childAt() returns the deepest widget at the point, which may be a child of the banner, so
    // either one counts.
    EXPECT_TRUE(top == banner || banner->isAncestorOf(top));
}

TEST_F(DeviceTest, ADeviceMadeLaterListsWhatWasPresentedBefore) {
    app().presentLocalNotificationNow(notification("first"));
    app().presentLocalNotificationNow(notification("second"));
    settle();
    // A second window on the same application, made after both notifications: its list can only
    // come from what the application kept, not from events it saw arrive.
    plat::device::DeviceWindow later(app());
    EXPECT_EQ(later.homeScreen()->notificationBodies(), (QStringList{"second", "first"}));
}

TEST_F(DeviceTest, TheHomeScreenShowsTheDeviceClocksTime) {
    // 1806226200 is 34200 seconds past a UTC midnight, which is 9.5 hours. The check looks for
    // "9:30" so that "09:30" passes too.
    plat::Clock::set(plat::Date::fromUnixSeconds(1806226200)); // 09:30 UTC (tests run in UTC)
    device->homeScreen()->refreshTime();
    EXPECT_TRUE(device->homeScreen()->timeText().contains("9:30"))
        << device->homeScreen()->timeText().toStdString();

    // Set as the screen shows, whatever the clock said while it was hidden.
    plat::Clock::set(plat::Date::fromUnixSeconds(1806226200 + 660)); // 09:41
    QTest::mouseClick(device->homeButton(), Qt::LeftButton);
    ASSERT_TRUE(device->showsHomeScreen());
    EXPECT_TRUE(device->homeScreen()->timeText().contains("9:41"))
        << device->homeScreen()->timeText().toStdString();
}

TEST_F(DeviceTest, TheApplicationTakesNoKeysWhileTheHomeScreenShows) {
    auto* field = new QLineEdit(window);
    field->show();
    field->setFocus();
    device->activateWindow();
    QTest::keyClicks(field, "ab");
    // Proves that keys reach the field at all; otherwise the check after Home would pass for the
    // wrong reason.
    ASSERT_EQ(field->text(), "ab");
    device->pressHome();
    QTest::keyClicks(field, "cd");
    EXPECT_EQ(field->text(), "ab");
    device->openApplication();
    QTest::keyClicks(field, "e");
    // "abe" and not "abcde": keys typed while away are dropped, not held back and delivered on
    // return.
    EXPECT_EQ(field->text(), "abe");
}

TEST_F(DeviceTest, TheKeyboardsAreaShowsWhileAnInputEditsInTheForeground) {
    auto* field = new plat::TextField(window);
    field->setGeometry(10, 100, 200, 30);
    field->show();
    QWidget* keyboard = device->keyboardArea();
    EXPECT_FALSE(keyboard->isVisible());

    ASSERT_TRUE(field->becomeFirstResponder());
    settle();
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(keyboard->geometry(), plat::Keyboard::frame());

    device->pressHome();
    // No settle() here or after openApplication(): the area hides and returns within the call
    // itself.
    EXPECT_FALSE(keyboard->isVisible());
    device->openApplication();
    EXPECT_TRUE(field->isFirstResponder()); // the input still edits on return
    EXPECT_TRUE(keyboard->isVisible());

    field->resignFirstResponder();
    settle();
    EXPECT_FALSE(keyboard->isVisible());
}

TEST_F(DeviceTest, TheScreenshotIsTheDevicesScreen) {
    const QImage application = device->screenshot();
    EXPECT_EQ(application.size(), QSize(320, 480));
    device->pressHome();
    const QImage home = device->screenshot();
    EXPECT_EQ(home.size(), QSize(320, 480));
    // Both images have the same size, so a difference can only lie in what they show.
    EXPECT_NE(application, home);
}

} // namespace

// A long notification wraps inside its card: between words, and inside a number too long for
// a line; no card reaches past the list's right edge, and the list never scrolls sideways.
TEST_F(DeviceTest, ALongNotificationWrapsInsideItsCard) {
    const QString longText = "A SMS is sent to: +49 170 1234567 and this line goes on well past "
                             "the right edge of the screen";
    // 18 characters of text and then 60 digits without a space, so wrapping between words alone
    // could not fit it.
    const QString longNumber = "A SMS is sent to: " + QString(60, '7');
    device->pressHome();
    app().presentLocalNotificationNow(notification(longText.toUtf8().constData()));
    app().presentLocalNotificationNow(notification(longNumber.toUtf8().constData()));
    app().presentLocalNotificationNow(notification("A SMS is sent to: 111"));
    settle();
    const auto* home = device->homeScreen();
    ASSERT_TRUE(home);
    const auto* list = home->findChild<QScrollArea*>("homeNotifications");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // A hidden bar could still belong to contents that are too wide; a maximum of 0 shows that
    // they fit.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways to";
    EXPECT_FALSE(list->viewport()->autoFillBackground() || list->widget()->autoFillBackground())
        << "the wallpaper shows between the cards";
    const auto cards = list->widget()->findChildren<plat::device::NotificationCard*>();
    ASSERT_EQ(cards.size(), 3);
    int oneLine = 0;
    for (const auto* card : cards) {
        // Card positions are relative to their parent, so they are mapped to the viewport first.
        // QRect::right() is left + width - 1, so in a viewport 300 wide the last allowed value is
        // 299.
        const QRect inViewport(card->mapTo(list->viewport(), QPoint(0, 0)), card->size());
        EXPECT_GE(inViewport.left(), 0);
        EXPECT_LE(inViewport.right(), list->viewport()->width() - 1) << card->body().toStdString();
        if (card->body() == "A SMS is sent to: 111")
            oneLine = card->height();
    }
    // Stays 0 if the short card was never found, and every other card would then count as taller.
    // Measuring against a real one-line card keeps the test free of any font's height.
    ASSERT_GT(oneLine, 0);
    for (const auto* card : cards) {
        if (card->body() != "A SMS is sent to: 111") {
            EXPECT_GT(card->height(), oneLine) << "wrapped: " << card->body().toStdString();
        }
    }
}

// The application's screens keep the platform's colours inside the device's dark frame: a
// screen's background is the light one, not the frame's.
TEST_F(DeviceTest, ScreensInsideTheDeviceKeepTheirOwnBackground) {
    auto screen = std::make_shared<plat::ViewController>();
    window->setRootViewController(screen);
    settle();
    const QColor light = QApplication::palette().color(QPalette::Window);
    // If the two colours were equal, the comparisons below could not tell the screen's background
    // from the frame's.
    ASSERT_NE(light, QColor(0x1b, 0x1b, 0x1d));
    EXPECT_EQ(screen->view()->palette().color(QPalette::Window), light);
    EXPECT_EQ(window->palette().color(QPalette::Window), light);
}

// The home screen's list of notifications lets the wallpaper show between and below its cards,
// with or without a card: it never fills with the device frame's dark colour.
TEST_F(DeviceTest, TheWallpaperShowsThroughTheListOfNotifications) {
    device->pressHome();
    // The empty pass has to come first, since the notification presented in the second pass stays
    // in the list.
    for (bool withACard : {false, true}) {
        SCOPED_TRACE(withACard ? "with a card" : "empty");
        if (withACard)
            app().presentLocalNotificationNow(notification("A SMS is sent to: 111"));
        settle();
        auto* home = device->homeScreen();
        ASSERT_TRUE(home);
        const auto* list = home->findChild<QScrollArea*>("homeNotifications");
        ASSERT_TRUE(list);
        const QImage shown = home->grab().toImage();
        const QRect area(list->mapTo(home, QPoint(0, 0)), list->size());
        // The comparison pixel is taken 2 to the left of the list, so there must be room for it
        // inside the grabbed image.
        ASSERT_GT(area.left(), 2) << "the wallpaper beside the list to compare with";
        // Below any card: the wallpaper's gradient runs top to bottom, so the list's pixel
        // matches the wallpaper's beside it on the same line.
        const int y = area.bottom() - 4;
        // Both pixels share the same y, so the gradient cancels out. name() compares them as
        // #rrggbb text, which leaves alpha out and reads well in a failure.
        EXPECT_EQ(shown.pixelColor(area.center().x(), y).name(),
                  shown.pixelColor(area.left() - 2, y).name());
    }
}
