/*
 * Plays short scripts on a simulated device and checks the exit status, the last line printed and
 * the state the screens are left in. The fixture starts from a launched application, registers the
 * verbs, names the device they act on and shows a list screen in a navigation controller; its add
 * button pushes a detail screen. play() runs one script to its end, and a later call in the same
 * test goes on from where the earlier one left the device. A status of 0 means that the steps
 * passed, 1 that a step failed, with the reason in lastLine.
 */
#include "DeviceFixture.h"

#include "platform/telephony/MessageCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/automation/DeviceVerbs.h"
#include "platform/ui/automation/Runner.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/TextField.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace plat::automation;

class DetailScreen : public plat::ViewController {
public:
    int saves = 0;
    int lowTaps = 0;
    // The widgets belong to the view, which can be destroyed while the controller lives on; these
    // pointers then turn null instead of dangling.
    QPointer<plat::TextField> noteField;
    QPointer<QPushButton> lowButton;
    void viewDidLoad() override {
        // An input, and a button low enough for the keyboard to cover it while the input edits.
        noteField = new plat::TextField(view());
        noteField->setObjectName("noteField");
        noteField->setGeometry(10, 50, 200, 30);
        lowButton = new QPushButton("Low", view());
        lowButton->setObjectName("lowButton");
        // Covers 330 to 370 in the view, below the keyboard's top edge at 264, so the keyboard
        // lies over it while the note field edits.
        lowButton->setGeometry(10, 330, 300, 40);
        QObject::connect(lowButton, &QPushButton::clicked, [this] { ++lowTaps; });
        setTitle("SMS Details");
        auto* save = new QPushButton("Save", view());
        save->setObjectName("saveButton");
        save->setGeometry(10, 10, 100, 30);
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        auto* hint = new QLabel("hidden hint", view());
        hint->setObjectName("hint");
        // Findable by name but not visible, for the step that must fail with "hint is hidden".
        hint->hide();
    }
};

class ListScreen : public plat::ViewController {
public:
    std::shared_ptr<plat::BarButtonItem> left, right;
    // Keeps the latest detail screen alive after it has been popped, so that tests can still read
    // its counters.
    std::shared_ptr<DetailScreen> pushed;
    int historyTaps = 0;
    // Runs again when the view is loaded anew after a memory warning, so it builds its widgets
    // from scratch and leaves the tap counter alone.
    void viewDidLoad() override {
        setTitle("Sending List");
        auto* button = new QPushButton("On the list", view());
        button->setObjectName("listButton");
        button->setGeometry(10, 10, 100, 30);
        left = plat::BarButtonItem::initWithTitle("History", plat::UIBarButtonItemStyleBordered,
                                                  this, &ListScreen::history);
        right = plat::BarButtonItem::initWithBarButtonSystemItem(plat::UIBarButtonSystemItemAdd,
                                                                 this, &ListScreen::add);
        navigationItem().setLeftBarButtonItem(left);
        navigationItem().setRightBarButtonItem(right);
    }
    void history() { ++historyTaps; }
    // Makes a new detail screen for each tap, with counters at 0, and lets go of the one pushed
    // before.
    void add() {
        pushed = std::make_shared<DetailScreen>();
        navigationController()->pushViewControllerAnimated(pushed, true);
    }
};

class DeviceVerbsTest : public device_tests::DeviceTest {
protected:
    void SetUp() override {
        // Comes first because it creates the device and the window used below.
        DeviceTest::SetUp();
        registerDeviceVerbs();
        setCurrentDevice(device.get());
        list = std::make_shared<ListScreen>();
        window->setRootViewController(plat::NavigationController::initWithRootViewController(list));
        settle();
    }
    void TearDown() override {
        // Done before the base class destroys the device, so that the verbs are not left with a
        // pointer to it.
        setCurrentDevice(nullptr);
        DeviceTest::TearDown();
    }
    // Plays a script on the device; the last line printed comes back in lastLine.
    int play(const QString& text) {
        Runner runner(parseScript(text));
        QStringList lines;
        runner.setPrinter([&](const QString& line) { lines << line; });
        runner.start();
        const QDeadlineTimer guard(30000);
        // The runner makes its progress in the event loop, so start() alone does not finish the
        // script. The guard keeps a step that hangs from blocking the whole test run.
        while (!runner.isFinished() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        lastLine = lines.isEmpty() ? QString() : lines.last();
        return runner.exitStatus();
    }
    // Installs a keep-alive handler that adds one send to the outbox and presents one notification
    // per run. The number is captured by value, as the handler runs long after this function has
    // returned.
    void installSender(const char* number) {
        const QString to = QString::fromUtf8(number);
        ASSERT_TRUE(app().setKeepAliveTimeout(600, [to] {
            plat::MessageCenter::sharedMessageCenter().sendSMSWithText("hi", QString(), to);
            plat::LocalNotification n;
            n.alertBody = "A SMS is sent to: " + to;
            plat::Application::sharedApplication().presentLocalNotificationNow(n);
        }));
    }

    std::shared_ptr<ListScreen> list;
    QString lastLine;
};

TEST_F(DeviceVerbsTest, TapsBarButtonsAndControlsOfTheScreenShown) {
    EXPECT_EQ(play("expect-title \"Sending List\"\n"
                   "tap left\n"
                   "tap History\n"
                   "tap right\n"
                   "expect-title \"SMS Details\"\n"
                   "tap saveButton\n"
                   "back\n"
                   "expect-title \"Sending List\"\n"),
              0)
        << lastLine.toStdString();
    // "left" names the button by its place and "History" by its title; both reach the same button,
    // hence 2.
    EXPECT_EQ(list->historyTaps, 2);
    ASSERT_TRUE(list->pushed);
    // The detail screen has been popped by "back"; it is still there to ask because the list
    // screen holds it.
    EXPECT_EQ(list->pushed->saves, 1);
}

TEST_F(DeviceVerbsTest, ABarButtonIsFoundByTheNameItsOwnerGaveIt) {
    auto add = plat::BarButtonItem::initWithTitle("Add", plat::UIBarButtonItemStyleBordered,
                                                  list.get(), &ListScreen::add);
    // Differs from the title "Add", so the step can find the button by this name alone.
    add->setObjectName("addButton");
    list->navigationItem().setRightBarButtonItem(add);
    settle();
    EXPECT_EQ(play("tap addButton\nexpect-title \"SMS Details\"\n"), 0) << lastLine.toStdString();
}

// A script that must fail and a piece of text that the last line printed must then contain.
struct FailingStep {
    const char* script;
    const char* says;
};

// Without this, googletest would print the bytes of the struct, which are two pointers and can
// differ from run to run.
void PrintTo(const FailingStep& step, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(step.script));
}

class DeviceVerbFailures : public DeviceVerbsTest,
                           public ::testing::WithParamInterface<FailingStep> {};

TEST_P(DeviceVerbFailures, FailNamingTheStepAndWhatWasSeen) {
    EXPECT_EQ(play(QString::fromUtf8(GetParam().script)), 1);
    EXPECT_TRUE(lastLine.contains("FAILED at line ")) << lastLine.toStdString();
    EXPECT_TRUE(lastLine.contains(QString::fromUtf8(GetParam().says))) << lastLine.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DeviceVerbFailures,
    ::testing::Values(FailingStep{"tap nothing",
                                  "no control or bar button named \"nothing\" on the screen shown"},
                      FailingStep{"tap right\ntap listButton",
                                  "line 2: tap listButton: no control"}, // covered screen
                      FailingStep{"tap right\ntap hint", "hint is hidden"},
                      FailingStep{"back", "the navigation bar shows no back button"},
                      FailingStep{"expect-title Wrong",
                                  "the title is \"Sending List\", not \"Wrong\""},
                      FailingStep{"open", "there is no home screen to tap its icon on"},
                      FailingStep{"home\ntap right", "line 2: tap right: no control or bar button"},
                      FailingStep{"keep-alive", "no keep-alive handler is installed"},
                      FailingStep{"clock yesterday", "\"yesterday\" is not a time"},
                      FailingStep{"advance -5", "\"-5\" is not a number of seconds"},
                      FailingStep{"advance soon", "\"soon\" is not a number of seconds"},
                      FailingStep{"expect-outbox 1", "the outbox holds 0 sends, not 1"},
                      FailingStep{"expect-outbox many", "\"many\" is not a count"},
                      FailingStep{"expect-sent 1 2027-03-28T09:30Z 1 hi",
                                  "the outbox holds 0 sends, so no send 1"},
                      FailingStep{"expect-sent 0 2027-03-28T09:30Z 1 hi", "\"0\" is not a send's"},
                      FailingStep{"expect-sent 1 noon 1 hi", "\"noon\" is not a time"},
                      FailingStep{"expect-notification \"A SMS is sent to: 1\"",
                                  "no notification has been presented"},
                      FailingStep{"screenshot /proc/no/such/place.png", "cannot"}),
    [](const ::testing::TestParamInfo<FailingStep>& tested) {
        // googletest needs names that are unique and made of letters, digits and underscores, so
        // the name is built from the index and the script rather than being the script itself.
        return testing_support::caseName(tested.index, tested.param.script);
    });

// The verb warns the screens as the device menu does: the covered list screen lets its view go
// and loads it again once it shows.
TEST_F(DeviceVerbsTest, AMemoryWarningUnloadsTheCoveredScreenUntilItShowsAgain) {
    ASSERT_EQ(play("tap right\nexpect-title \"SMS Details\"\n"), 0) << lastLine.toStdString();
    // Being covered does not unload the view by itself; without this check the result below could
    // have another cause than the warning.
    ASSERT_TRUE(list->isViewLoaded());
    EXPECT_EQ(play("memory-warning\n"), 0) << lastLine.toStdString();
    EXPECT_FALSE(list->isViewLoaded());
    ASSERT_TRUE(list->pushed);
    EXPECT_TRUE(list->pushed->isViewLoaded()) << "the screen shown keeps its view";
    // Tapping listButton works only if the view was loaded again and viewDidLoad() rebuilt the
    // button.
    EXPECT_EQ(play("back\nexpect-title \"Sending List\"\ntap listButton\n"), 0)
        << lastLine.toStdString();
    EXPECT_TRUE(list->isViewLoaded());
}

TEST_F(DeviceVerbsTest, KeepAliveInTheBackgroundThenBack) {
    // Half a minute from the platform's own run at the next whole minute, which would send too.
    plat::Clock::set(plat::Date::fromUnixSeconds(1806226230)); // 09:30:30 UTC
    installSender("5551234");
    QTemporaryDir shots;
    // The folder "home" does not exist in the new temporary directory, so the verb has to create
    // it for the image to be readable below.
    const QString shot = shots.filePath("home/with-notification.png");
    // "home" comes first, so the handler runs with the application in the background, and the
    // screenshot is taken before "open" brings the application back.
    EXPECT_EQ(play("home\n"
                   "keep-alive\n"
                   "expect-outbox 1\n"
                   "expect-notification \"A SMS is sent to: 5551234\"\n"
                   "screenshot " +
                   shot +
                   "\n"
                   "open\n"
                   "expect-title \"Sending List\"\n"),
              0)
        << lastLine.toStdString();
    EXPECT_EQ(app().applicationState(), plat::ApplicationState::Active);
    const QImage image(shot);
    EXPECT_EQ(image.size(), QSize(320, 480));
    EXPECT_TRUE(device->homeScreen() != nullptr);
}

// A send is checked for the minute it went out in, its number and its text, each failure
// saying what the outbox holds.
TEST_F(DeviceVerbsTest, ASendIsCheckedForItsMinuteNumberAndText) {
    installSender("5551234");
    // The clock stands at 09:30:10 when the send goes out, which is in the minute from 09:30:00 up
    // to 09:31:00. The second check names the same minute with an offset: 11:30 at +02:00 is 09:30
    // UTC.
    ASSERT_EQ(play("clock 2027-03-28T09:30:10Z\nhome\nkeep-alive\n"
                   "expect-sent 1 2027-03-28T09:30Z 5551234 hi\n"
                   "expect-sent 1 2027-03-28T11:30+02:00 5551234 hi\n"),
              0)
        << lastLine.toStdString();
    // The minute from 09:29 ends ten seconds before the send, the one from 09:31 starts after it.
    // The expected time stops at "09:30:1" because the clock runs on while the script plays, so
    // the last digit may vary. The quoted "hi " keeps its space: texts are compared exactly.
    const FailingStep wrong[] = {
        {"expect-sent 1 2027-03-28T09:31Z 5551234 hi",
         "went out at 2027-03-28T09:30:1"}, // the minute after
        {"expect-sent 1 2027-03-28T09:29Z 5551234 hi",
         "not in the minute from 2027-03-28T09:29:00Z"},
        {"expect-sent 1 2027-03-28T09:30Z 5550000 hi", "went to \"5551234\", not \"5550000\""},
        {"expect-sent 1 2027-03-28T09:30Z 5551234 \"hi \"", "says \"hi\", not \"hi \""},
        {"expect-sent 2 2027-03-28T09:30Z 5551234 hi", "the outbox holds 1 sends, so no send 2"},
    };
    // A failed check leaves the outbox alone, so each row looks at the same single send.
    for (const FailingStep& step : wrong) {
        EXPECT_EQ(play(QString::fromUtf8(step.script)), 1) << step.script;
        EXPECT_TRUE(lastLine.contains(QString::fromUtf8(step.says))) << lastLine.toStdString();
    }
}

// A notification presented while the application is shown lies over the navigation bar for a
// while: a tap there would only reach the banner, so the step fails saying so; tapping the
// banner puts it away. Coming back from the home screen leaves no banner over the bar.
TEST_F(DeviceVerbsTest, ATapUnderTheBannerFailsUntilTheBannerIsTappedAway) {
    installSender("5551234");
    // The application is in front, so the notification appears as a banner over the bar. The
    // keep-alive step passes; the tap is what fails.
    EXPECT_EQ(play("keep-alive\ntap left\n"), 1);
    EXPECT_TRUE(lastLine.contains("is covered by notificationBanner")) << lastLine.toStdString();
    // The step found the button covered before clicking, so nothing was pressed.
    EXPECT_EQ(list->historyTaps, 0);
    EXPECT_EQ(play("tap notificationBanner\ntap left\n"), 0) << lastLine.toStdString();
    EXPECT_EQ(list->historyTaps, 1);
    EXPECT_EQ(play("tap notificationBanner\n"), 1); // gone now

    // Here the notification arrives in the background, so after "open" the bar is free and the tap
    // counts: 1 + 1 = 2.
    EXPECT_EQ(play("home\nkeep-alive\nopen\ntap left\n"), 0) << lastLine.toStdString();
    EXPECT_EQ(list->historyTaps, 2);
}

// While an input edits, the keyboard lies over the bottom of the screen and takes the touches
// that land on it: a click there presses nothing beneath and the input goes on editing, and
// `tap` refuses a control it covers. Once the keyboard goes, the same control takes the tap.
TEST_F(DeviceVerbsTest, TheKeyboardTakesTheTouchesOnItAndATapOnACoveredControlFails) {
    ASSERT_EQ(play("tap right\n"), 0) << lastLine.toStdString();
    auto detail = list->pushed;
    ASSERT_TRUE(detail && detail->noteField && detail->lowButton);
    ASSERT_TRUE(plat::input::tap(detail->noteField));
    settle();
    ASSERT_TRUE(detail->noteField->isFirstResponder());
    ASSERT_TRUE(device->keyboardArea()->isVisible());
    // Makes sure that the button's centre, in screen coordinates, really lies under the keyboard;
    // otherwise the checks below would prove nothing.
    ASSERT_TRUE(device->keyboardArea()->geometry().contains(
        detail->lowButton->mapTo(device->screen(), detail->lowButton->rect().center())));

    // This sends a click to the place without asking what covers it, and it counts as delivered
    // although the keyboard gets it. The script's tap, further down, looks first and refuses.
    ASSERT_TRUE(plat::input::tap(detail->lowButton)); // a click where the button lies
    settle();
    EXPECT_EQ(detail->lowTaps, 0);
    EXPECT_TRUE(detail->noteField->isFirstResponder());

    EXPECT_EQ(play("tap lowButton\n"), 1);
    EXPECT_TRUE(lastLine.contains("lowButton is covered by keyboard")) << lastLine.toStdString();
    EXPECT_EQ(detail->lowTaps, 0);
    EXPECT_TRUE(detail->noteField->isFirstResponder());

    detail->noteField->resignFirstResponder();
    settle();
    ASSERT_FALSE(device->keyboardArea()->isVisible());
    // The same script that failed above passes now that the keyboard is gone.
    EXPECT_EQ(play("tap lowButton\n"), 0) << lastLine.toStdString();
    EXPECT_EQ(detail->lowTaps, 1);
}

TEST_F(DeviceVerbsTest, TheNewestNotificationIsTheOneExpected) {
    installSender("111");
    EXPECT_EQ(play("home\nkeep-alive\nexpect-notification \"A SMS is sent to: 111\"\n"), 0)
        << lastLine.toStdString();
    // Takes the place of the first handler. The application is still in the background from the
    // script before.
    installSender("222");
    // The text for 111 was presented earlier, but an older notification does not satisfy the step.
    EXPECT_EQ(play("keep-alive\nexpect-notification \"A SMS is sent to: 111\"\n"), 1);
    EXPECT_TRUE(lastLine.contains("the newest notification says \"A SMS is sent to: 222\""))
        << lastLine.toStdString();
}

TEST_F(DeviceVerbsTest, ClockAndAdvanceMoveTheDeviceClock) {
    EXPECT_EQ(play("clock 2027-03-28T09:30Z\nadvance 90\n"), 0) << lastLine.toStdString();
    const double now = plat::Clock::now().unixSeconds();
    // 1806226200 is 09:30:00 UTC on that day, the time the script sets. The upper bound leaves 60
    // seconds for a slow run.
    EXPECT_GE(now, 1806226200 + 90);
    EXPECT_LT(now, 1806226200 + 90 + 60); // it runs on from there
}

// The keep-alive timer waits for a time of the device clock: moving the clock past it makes it
// due, and the runner lets it fire before the next step.
TEST_F(DeviceVerbsTest, ATimerThatComesDueFiresBeforeTheNextStep) {
    installSender("5550000");
    // There is no keep-alive step in this script. 09:29:30 plus 32 seconds is 09:30:02, just past
    // the whole minute at which the platform runs the handler itself, and the outbox goes from 0
    // to 1 without further waiting.
    EXPECT_EQ(play("clock 2027-03-28T09:29:30Z\n"
                   "home\n"
                   "expect-outbox 0\n"
                   "advance 32\n"
                   "expect-outbox 1\n"
                   "expect-notification \"A SMS is sent to: 5550000\"\n"),
              0)
        << lastLine.toStdString();
}

} // namespace
