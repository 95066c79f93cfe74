#include "app/ApplicationClasses.h"
#include "app/Velloro_SMSAppDelegate.h"
#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Transition.h"
#include "screens/Velloro_SMSViewController.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>

namespace {

// Counts the posts of "sms list changed" and notes what had happened by each one.
struct ListObserver : plat::Object {
    void changed() {
        ++posts;
        if (log)
            logLinesAtPost = log->lines();
        if (delegate)
            stopFlagAtPost = delegate->ifBgdStop.load();
    }
    int posts = 0;
    const plat::LogCapture* log = nullptr;
    Velloro_SMSAppDelegate* delegate = nullptr;
    QStringList logLinesAtPost;
    bool stopFlagAtPost = false;
};

// Every file under the container, with its size and time of change.
std::map<QString, QString> snapshot(const QString& root) {
    std::map<QString, QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files[info.filePath()] = QString::number(info.size()) + "@" +
                                 QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    return files;
}

class DelegateTest : public testing_support::FreshContainer {
protected:
    void SetUp() override {
        FreshContainer::SetUp();
        app().resetForTesting();
        registerApplicationClasses();
        objects = plat::loadMainInterface();
        ASSERT_FALSE(objects.isEmpty()) << log.lines().join("\n").toStdString();
        delegate =
            std::dynamic_pointer_cast<Velloro_SMSAppDelegate>(plat::retained(app().delegate()));
        ASSERT_TRUE(delegate) << "the main interface file makes the delegate";
        observer = std::make_shared<ListObserver>();
        observer->log = &log;
        observer->delegate = delegate.get();
        plat::NotificationCenter::defaultCenter().addObserver(
            observer, PLAT_SELECTOR(ListObserver, changed), messages::kSmsListChanged);
    }
    void TearDown() override {
        plat::finishTransitions();
        delegate.reset();
        app().resetForTesting();
        objects = plat::InterfaceObjects();
        testing_support::processEvents();
        FreshContainer::TearDown();
    }
    plat::Application& app() { return plat::Application::sharedApplication(); }
    std::shared_ptr<Velloro_SMSViewController> listScreen() const {
        auto* nav = delegate->navController();
        return nav ? std::dynamic_pointer_cast<Velloro_SMSViewController>(
                         nav->viewControllers().front())
                   : nullptr;
    }

    plat::LogCapture log;
    plat::InterfaceObjects objects;
    std::shared_ptr<Velloro_SMSAppDelegate> delegate;
    std::shared_ptr<ListObserver> observer;
};

const char* kDebugLine = "aaaaaaaaaaaaaaaaaaaaaccccccccccccccccttttttfgvcccccccccccccccc";

} // namespace

TEST_F(DelegateTest, TheMainInterfaceFileConnectsTheDelegatesOutlets) {
    ASSERT_TRUE(delegate->window());
    ASSERT_TRUE(delegate->navController());
    EXPECT_EQ(app().windows().front(), delegate->window()) << "the application's first window";
    auto screen = listScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(delegate->navController()->viewControllers().size(), 1u);
    EXPECT_EQ(delegate->bgTask, plat::UIBackgroundTaskInvalid);
    EXPECT_FALSE(delegate->ifBgdStop);
    EXPECT_TRUE(log.lines().filter("error:").isEmpty()) << log.lines().join("\n").toStdString();
}

TEST_F(DelegateTest, LaunchShowsTheStackWhateverTheOptions) {
    const plat::Dictionary optionsCases[] = {
        {},
        {{"UIApplicationLaunchOptionsURLKey", plat::Value("velloro:open")}},
        {{"UIApplicationLaunchOptionsLocalNotificationKey", plat::Value(plat::Dictionary{})}},
    };
    for (const auto& options : optionsCases) {
        EXPECT_TRUE(delegate->applicationDidFinishLaunchingWithOptions(app(), options));
        plat::Window* window = delegate->window();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isKeyWindow());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->rootViewController().get(), delegate->navController());
        auto screen = listScreen();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->isViewLoaded()) << "the window showed the list screen";
    }
}

TEST_F(DelegateTest, EveryActivationPostsTheChangeNotification) {
    app().didFinishLaunching();
    EXPECT_EQ(observer->posts, 1) << "the first activation after launch posts too";
    app().enterBackground();
    app().enterForeground();
    EXPECT_EQ(observer->posts, 2);
    app().resignActive(); // an interruption that leaves the application in the foreground
    app().becomeActive();
    EXPECT_EQ(observer->posts, 3);
    EXPECT_EQ(log.lines().filter(kDebugLine).size(), 3);
}

TEST_F(DelegateTest, TheLogLineComesBeforeThePostAndThePostBeforeTheTaskTest) {
    app().didFinishLaunching();
    EXPECT_TRUE(observer->logLinesAtPost.contains(kDebugLine));
    EXPECT_FALSE(delegate->ifBgdStop) << "with bgTask invalid the flag stays down";

    delegate->bgTask = 7; // as if the polling task were running
    app().enterBackground();
    log.clear();
    app().enterForeground();
    EXPECT_TRUE(observer->logLinesAtPost.contains(kDebugLine));
    EXPECT_FALSE(observer->stopFlagAtPost) << "the flag is set after the post";
    EXPECT_TRUE(delegate->ifBgdStop);
    EXPECT_EQ(delegate->bgTask, 7u) << "bgTask is left as it was";
}

TEST_F(DelegateTest, EachEntryIntoTheBackgroundReplacesTheHandlerAndItsReference) {
    app().didFinishLaunching();
    auto screen = listScreen();
    ASSERT_TRUE(screen);
    const long screenHeldByHandler = screen.use_count();
    const long delegateBefore = delegate.use_count();

    app().enterBackground();
    EXPECT_TRUE(app().hasKeepAliveHandler());
    EXPECT_EQ(delegate.use_count(), delegateBefore + 1) << "the installed handler holds it";
    EXPECT_EQ(screen.use_count(), screenHeldByHandler - 1)
        << "the list screen's handler, replaced, gave up its reference";

    app().enterForeground();
    EXPECT_TRUE(app().hasKeepAliveHandler()) << "coming back withdraws nothing";
    app().enterBackground();
    EXPECT_EQ(delegate.use_count(), delegateBefore + 1)
        << "the earlier handler's reference was given up";

    std::weak_ptr<Velloro_SMSAppDelegate> weak = delegate;
    app().setKeepAliveTimeout(600, [] {});
    EXPECT_EQ(delegate.use_count(), delegateBefore);
    EXPECT_FALSE(weak.expired());
}

TEST_F(DelegateTest, TheDelegatesHandlerRunsTheSenderOverTheListFiles) {
    app().didFinishLaunching();
    app().enterBackground();
    const QString pending = delegate->dataFilePathIndelegate();
    {
        std::lock_guard guard(messages::ListFiles::lock());
        ASSERT_TRUE(messages::ListFiles::rewrite(
            pending, {messages::makeRecord(plat::Date::now().addingTimeInterval(-60), "5550100",
                                           "Ann", "Hello")}));
    }
    app().runKeepAliveHandlerNow();
    plat::Array left;
    messages::ListFiles::loadReadOnly(pending, left);
    plat::Array sent;
    messages::ListFiles::loadReadOnly(delegate->historydataFilePath(), sent);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(sent.size(), 1u);
    const auto shown = app().presentedNotifications();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alertBody, "A SMS is sent to: 5550100");
    EXPECT_TRUE(QFile::exists(containerPath() + "/Telephony/outbox.jsonl"));
}

// Until the first entry into the background, the handler installed is the one the list
// screen's view load registered, and it runs a pass; a memory warning that unloads the list
// screen under another screen, then its showing again, installs it again.
TEST_F(DelegateTest, TheListScreensViewLoadInstallsAHandlerThatRunsThePass) {
    app().didFinishLaunching();
    auto screen = listScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app().hasKeepAliveHandler());
    const long delegateHeld = delegate.use_count();
    const QString pending = screen->dataFilePathInvelloroctler();
    {
        std::lock_guard guard(messages::ListFiles::lock());
        ASSERT_TRUE(messages::ListFiles::rewrite(
            pending, {messages::makeRecord(plat::Date::now().addingTimeInterval(-5), "5550199", "",
                                           "from the list screen's handler")}));
    }
    app().enterBackground();
    app().enterForeground();
    EXPECT_EQ(delegate.use_count(), delegateHeld + 1) << "the delegate's handler replaced it";

    auto cover = std::make_shared<plat::ViewController>();
    delegate->navController()->pushViewControllerAnimated(cover, false);
    plat::finishTransitions();
    app().didReceiveMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    delegate->navController()->popViewControllerAnimated(false);
    plat::finishTransitions();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(delegate.use_count(), delegateHeld) << "the list screen's handler is installed again";

    app().runKeepAliveHandlerNow();
    plat::Array left;
    messages::ListFiles::loadReadOnly(pending, left);
    EXPECT_TRUE(left.empty());
    ASSERT_EQ(app().presentedNotifications().size(), 1u);
    EXPECT_EQ(app().presentedNotifications()[0].alertBody, "A SMS is sent to: 5550199");
}

// The delegate's pass and the list screen's pass, each through its own path operations, store,
// send and announce alike.
TEST_F(DelegateTest, BothOwnersPassesGiveTheSameFilesSendsAndNotifications) {
    app().didFinishLaunching();
    auto screen = listScreen();
    ASSERT_TRUE(screen);
    const plat::Date now = plat::Date::now();
    const plat::Array list = {
        messages::makeRecord(now.addingTimeInterval(-60), "5550101", "Ann", "first"),
        messages::makeRecord(now.addingTimeInterval(3600), "5550102", "", "later"),
        messages::makeRecord(now.addingTimeInterval(-1), "", "", ""),
    };
    struct Owner {
        const char* name;
        std::function<QString()> pending, history;
        std::function<void()> pass;
    };
    const Owner owners[] = {
        {"backgroundHandler", [&] { return delegate->dataFilePathIndelegate(); },
         [&] { return delegate->historydataFilePath(); }, [&] { delegate->backgroundHandler(); }},
        {"backgroundHandlerInfsc", [&] { return screen->dataFilePathInvelloroctler(); },
         [&] { return screen->dataHistory(); }, [&] { screen->backgroundHandlerInfsc(); }},
    };
    struct Outcome {
        QByteArray pending, history;
        QStringList sends, notifications;
    };
    std::vector<Outcome> outcomes;
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        QTemporaryDir container;
        plat::Container::setPath(container.path());
        app().clearPresentedNotifications();
        ASSERT_EQ(owner.pending(), container.path() + "/Documents/toBeSent.plist");
        ASSERT_EQ(owner.history(), container.path() + "/Documents/historySent.plist");
        {
            std::lock_guard guard(messages::ListFiles::lock());
            ASSERT_TRUE(messages::ListFiles::rewrite(owner.pending(), list));
        }
        owner.pass();
        Outcome o{bytes(owner.pending()), bytes(owner.history()), {}, {}};
        for (const auto& e : plat::MessageCenter::readOutbox())
            o.sends.append(e.address + ":" + e.text + ":" + e.serviceCenter);
        for (const auto& n : app().presentedNotifications())
            o.notifications.append(n.alertBody + "|" + n.alertAction + "|" + n.soundName + "|" +
                                   QString::number(n.applicationIconBadgeNumber));
        outcomes.push_back(o);
        plat::Array left;
        messages::ListFiles::loadReadOnly(owner.pending(), left);
        EXPECT_EQ(left.size(), 1u) << "the record not due stays";
        EXPECT_EQ(o.notifications.size(), 2);
    }
    plat::Container::setPath(containerPath());
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].pending, outcomes[1].pending);
    EXPECT_EQ(outcomes[0].history, outcomes[1].history);
    EXPECT_EQ(outcomes[0].notifications, outcomes[1].notifications);
    EXPECT_EQ(outcomes[0].sends, outcomes[1].sends);
    EXPECT_EQ(outcomes[0].sends, QStringList({"5550101:first:", "::"}));
}

TEST_F(DelegateTest, BackgroundForegroundAndTerminationWriteNoFile) {
    app().didFinishLaunching();
    const auto before = snapshot(containerPath());
    app().enterBackground();
    app().enterForeground();
    app().enterBackground();
    app().terminate();
    EXPECT_EQ(snapshot(containerPath()), before);
}

TEST_F(DelegateTest, PathsAreComputedAnewAndAgreeWithTheListScreens) {
    const QString docs = plat::Container::documentsDirectory();
    EXPECT_EQ(delegate->dataFilePathIndelegate(), docs + "/toBeSent.plist");
    EXPECT_EQ(delegate->historydataFilePath(), docs + "/historySent.plist");
    auto screen = listScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->dataFilePathInvelloroctler(), delegate->dataFilePathIndelegate());
    EXPECT_EQ(screen->dataHistory(), delegate->historydataFilePath());

    QTemporaryDir other;
    plat::Container::setPath(other.path());
    EXPECT_EQ(delegate->dataFilePathIndelegate(),
              plat::Container::documentsDirectory() + "/toBeSent.plist");
    EXPECT_NE(delegate->dataFilePathIndelegate(), docs + "/toBeSent.plist");
    plat::Container::setPath(containerPath());
}

TEST_F(DelegateTest, TheSettersTakeTheNewValueAndTheDelegateGivesUpWhatItHeld) {
    std::weak_ptr<plat::NavigationController> nav =
        std::dynamic_pointer_cast<plat::NavigationController>(
            plat::retained(delegate->navController()));
    objects = plat::InterfaceObjects(); // the file's own references go
    auto replacement = std::make_shared<plat::NavigationController>();
    delegate->setNavController(replacement);
    EXPECT_EQ(delegate->navController(), replacement.get());
    EXPECT_TRUE(nav.expired()) << "the replaced navigation controller was released";
    delegate->setWindow(nullptr);
    EXPECT_EQ(delegate->window(), nullptr);
}

TEST(DelegateWithoutOutlets, LaunchReportsTheMissingOutletsAndKeepsRunning) {
    plat::Application::sharedApplication().resetForTesting();
    plat::LogCapture log;
    auto delegate = std::make_shared<Velloro_SMSAppDelegate>();
    EXPECT_TRUE(delegate->applicationDidFinishLaunchingWithOptions(
        plat::Application::sharedApplication(), {}));
    EXPECT_EQ(log.lines().filter("outlets window and navController").size(), 1);
}

// Both registrations ask for the timeout of 600 seconds: the list screen's when its view loads,
// the delegate's at each entry into the background, which then holds the installed handler
// (the delegate's, holding the delegate, not the list screen's).
TEST_F(DelegateTest, BothKeepAliveRegistrationsAskForSixHundredSeconds) {
    app().didFinishLaunching();
    auto screen = listScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app().hasKeepAliveHandler()) << "the list screen's view load registered";
    EXPECT_EQ(app().keepAliveTimeout(), 600.0) << "the list screen's registration";
    const long delegateHeld = delegate.use_count();
    const long screenHeld = screen.use_count();

    for (int stay = 1; stay <= 2; ++stay) {
        SCOPED_TRACE(stay);
        app().enterBackground();
        ASSERT_TRUE(app().hasKeepAliveHandler());
        EXPECT_EQ(app().keepAliveTimeout(), 600.0) << "the delegate's registration";
        EXPECT_EQ(delegate.use_count(), delegateHeld + 1)
            << "the installed handler is the delegate's";
        EXPECT_EQ(screen.use_count(), screenHeld - 1) << "the list screen's was replaced";
        app().enterForeground();
    }
}
