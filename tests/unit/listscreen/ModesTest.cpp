#include "tests/unit/listscreen/ListScreenFixture.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/NavigationBar.h"
#include "screens/addSMSVc.h"
#include "tests/support/ScopedEnv.h"

#include <QLabel>
#include <QPushButton>

using namespace list_test;

namespace {

class Modes : public ListScreenTest {
protected:
    void SetUp() override {
        ListScreenTest::SetUp();
        writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "5551234", "Anna", "pending 0"),
                                  record("2027-04-02T08:05:00Z", "5552345", "", "pending 1")});
        writeFile(historyFile(), {record("2027-03-01T08:05:00Z", "5559999", "", "sent 0")});
    }
    QString toggleText() const {
        auto* b = qobject_cast<QPushButton*>(leftButton());
        return b ? b->text() : QStringLiteral("<no toggle button>");
    }
    bool addEnabled() const {
        auto item = screen->navigationItem().rightBarButtonItem();
        return item && item->isEnabled() && rightButton() && rightButton()->isEnabled();
    }
};

TEST_F(Modes, TheViewLoadShowsThePendingListUnderPendingTitlesAndRegistersItself) {
    launch();
    EXPECT_FALSE(Velloro_SMSViewController::isHistoryMode());
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(row(0).text, "pending 0");
    EXPECT_EQ(title(), "Sending List");
    EXPECT_EQ(toggleText(), "History");
    EXPECT_TRUE(addEnabled());
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem(),
              Velloro_SMSViewController::toggleButton());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem(),
              Velloro_SMSViewController::addButton());
    EXPECT_EQ(Velloro_SMSViewController::addButton()->systemItem(), plat::UIBarButtonSystemItemAdd);
    EXPECT_EQ(Velloro_SMSViewController::toggleButton()->style(),
              plat::UIBarButtonItemStyleBordered);
    EXPECT_TRUE(plat::Application::sharedApplication().hasKeepAliveHandler());
    EXPECT_EQ(plat::NotificationCenter::defaultCenter().selectorsObserving("sms list changed"),
              QStringList({"heard", "reloadData"}));
}

// Each step of the toggle button, and what the screen then shows.
TEST_F(Modes, SwitchingTwiceComesBackToPendingModeWithThePlainToggleTitle) {
    struct State {
        bool history;
        const char* toggle;
        const char* title;
        bool addEnabled;
        int rows;
        const char* firstText;
    };
    const State states[] = {
        {false, "History", "Sending List", true, 2, "pending 0"},
        {true, "To be sent", "Sending History", false, 1, "sent 0"},
        {false, "History", "Sending List", true, 2, "pending 0"},
    };
    launch();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        if (step > 0) {
            ASSERT_TRUE(tap(leftButton()));
        }
        const State& s = states[step];
        EXPECT_EQ(Velloro_SMSViewController::isHistoryMode(), s.history);
        EXPECT_EQ(toggleText(), s.toggle);
        EXPECT_EQ(title(), s.title);
        EXPECT_EQ(addEnabled(), s.addEnabled);
        EXPECT_EQ(rows(), s.rows);
        EXPECT_EQ(row(0).text, s.firstText);
    }
    EXPECT_EQ(changes->posts, 0);
}

TEST_F(Modes, TheAddButtonOpensAnEditorInAddModeAndCannotBeTappedInHistoryMode) {
    launch();
    ASSERT_TRUE(tap(leftButton()));
    tap(rightButton());
    EXPECT_EQ(top(), screen) << "the disabled add button opened a screen";

    ASSERT_TRUE(tap(leftButton()));
    ASSERT_TRUE(tap(rightButton()));
    auto editor = std::dynamic_pointer_cast<addSMSVc>(top());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->ifCanEdit);
    EXPECT_EQ(editor->numbers, "");
    EXPECT_EQ(editor->contents, "");
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The editor's return leaves the mode as it was.
    nav->popViewControllerAnimated(true);
    settle();
    EXPECT_FALSE(Velloro_SMSViewController::isHistoryMode());
    EXPECT_EQ(title(), "Sending List");
}

TEST_F(Modes, APostReloadsTheListOfTheModeShown) {
    launch();
    ASSERT_TRUE(tap(leftButton()));
    writeFile(historyFile(), {record("2027-03-01T08:05:00Z", "5559999", "", "sent 0"),
                              record("2027-03-02T08:05:00Z", "5558888", "", "sent 1")});
    writeFile(pendingFile(), {});
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    settle();
    EXPECT_TRUE(Velloro_SMSViewController::isHistoryMode());
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(row(1).text, "sent 1");

    ASSERT_TRUE(tap(leftButton()));
    EXPECT_EQ(rows(), 0);
    writeFile(pendingFile(), {record("2027-04-05T08:05:00Z", "5550000", "", "new")});
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    settle();
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(0).text, "new");
}

TEST_F(Modes, MissingOrEmptyFilesGiveNoRowsAndCreateNoFile) {
    QFile::remove(pendingFile());
    QFile::remove(historyFile());
    launch();
    EXPECT_EQ(rows(), 0);
    ASSERT_TRUE(tap(leftButton()));
    EXPECT_EQ(rows(), 0);
    ASSERT_TRUE(tap(leftButton()));
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    settle();
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(QFile::exists(pendingFile()));
    EXPECT_FALSE(QFile::exists(historyFile()));

    writeFile(pendingFile(), {});
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    settle();
    EXPECT_EQ(rows(), 0);
}

TEST_F(Modes, AFileThatIsNoListShowsNoRowsAndIsLeftAlone) {
    QFile file(pendingFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();
    launch();
    EXPECT_EQ(rows(), 0);
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    settle();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(bytesOf(pendingFile()), "not a property list");
}

// The memory warning unloads the covered list screen in history mode; shown again, it loads
// afresh in pending mode with new buttons. A post meanwhile reaches nothing released.
TEST_F(Modes, AnUnloadInHistoryModeThenAReloadGivesPendingMode) {
    launch();
    ASSERT_TRUE(tap(leftButton()));
    const auto oldToggle = Velloro_SMSViewController::toggleButton();
    const std::weak_ptr<plat::BarButtonItem> oldAdd = Velloro_SMSViewController::addButton();
    nav->pushViewControllerAnimated(std::make_shared<plat::ViewController>(), false);
    settle();

    plat::Application::sharedApplication().didReceiveMemoryWarning();
    settle();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_EQ(Velloro_SMSViewController::shownList(), nullptr);
    EXPECT_EQ(Velloro_SMSViewController::toggleButton(), nullptr);
    EXPECT_EQ(Velloro_SMSViewController::addButton(), nullptr);
    EXPECT_TRUE(Velloro_SMSViewController::isHistoryMode()) << "the mode holds until the load";
    // The navigation item still holds the old buttons.
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem(), oldToggle);

    writeFile(pendingFile(), {record("2027-04-05T08:05:00Z", "5550000", "", "while away")});
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    settle();
    EXPECT_FALSE(screen->isViewLoaded()) << "a post while unloaded loaded the view";

    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_FALSE(Velloro_SMSViewController::isHistoryMode());
    EXPECT_EQ(title(), "Sending List");
    EXPECT_EQ(toggleText(), "History");
    EXPECT_TRUE(addEnabled());
    EXPECT_NE(Velloro_SMSViewController::toggleButton(), oldToggle);
    EXPECT_TRUE(oldAdd.expired()) << "the old add button is held by nothing now";
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(0).text, "while away");
}

TEST_F(Modes, TheScreenAnswersPortraitAlone) {
    launch();
    const std::pair<int, bool> answers[] = {
        {plat::UIInterfaceOrientationPortrait, true},
        {plat::UIInterfaceOrientationPortraitUpsideDown, false},
        {plat::UIInterfaceOrientationLandscapeLeft, false},
        {plat::UIInterfaceOrientationLandscapeRight, false},
    };
    for (const auto& [orientation, yes] : answers)
        EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(orientation), yes) << orientation;
    EXPECT_FALSE(plat::Application::sharedApplication().deviceOrientationChanged(
        plat::UIInterfaceOrientationLandscapeLeft));
}

// The localized titles follow the strings table; a locale without one gives the English keys.
// The toggle titles set on a switch are plain text in every locale.
TEST_F(Modes, TitlesAreLocalizedAndTheSwitchTitlesArePlain) {
    struct Case {
        const char* lang;
        const char* pendingTitle;
        const char* loadToggle;
        const char* historyTitle;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "Sending List", "History", "Sending History"},
        {"de_DE.UTF-8", "Sendeliste", "Verlauf", "Sendeverlauf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        testing_support::ScopedEnv lang("LANG", QByteArray(c.lang));
        testing_support::ScopedEnv all("LC_ALL", std::nullopt);
        testing_support::ScopedEnv messages("LC_MESSAGES", std::nullopt);
        plat::Bundle::mainBundle().reload();
        launch();
        EXPECT_EQ(title(), c.pendingTitle);
        EXPECT_EQ(toggleText(), c.loadToggle);
        ASSERT_TRUE(tap(leftButton()));
        EXPECT_EQ(title(), c.historyTitle);
        EXPECT_EQ(toggleText(), "To be sent");
        ASSERT_TRUE(tap(leftButton()));
        EXPECT_EQ(title(), c.pendingTitle);
        EXPECT_EQ(toggleText(), "History");
        nav.reset();
        screen.reset();
        window.reset();
        settle();
    }
    plat::Bundle::mainBundle().reload();
}

// Once the screen is gone (its keep-alive registration replaced), neither a post nor its old
// toggle button reaches it.
TEST_F(Modes, NothingReachesTheScreenOnceItIsGone) {
    launch();
    const auto toggle = Velloro_SMSViewController::toggleButton();
    plat::Application::sharedApplication().setKeepAliveTimeout(600.0, [] {});
    const std::weak_ptr<Velloro_SMSViewController> watch = screen;
    closeWindow();
    ASSERT_TRUE(watch.expired()) << "something still holds the list screen";
    EXPECT_EQ(plat::NotificationCenter::defaultCenter().selectorsObserving("sms list changed"),
              QStringList({"heard"}));
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    toggle->trigger();
    settle();
    EXPECT_FALSE(Velloro_SMSViewController::isHistoryMode());
    EXPECT_EQ(changes->posts, 1);
}

// Each mode's title shows whole between the toggle button and the add button.
TEST_F(Modes, EachTitleShowsWholeBetweenTheButtons) {
    launch();
    for (bool history : {false, true}) {
        SCOPED_TRACE(history);
        if (history) {
            ASSERT_TRUE(tap(leftButton()));
        }
        auto* label = nav->navigationBar()->findChild<QLabel*>("navigationTitle");
        ASSERT_TRUE(label != nullptr && leftButton() != nullptr && rightButton() != nullptr);
        EXPECT_EQ(label->text(), history ? "Sending History" : "Sending List");
        EXPECT_GE(label->width(), label->sizeHint().width()) << "the title is cut";
        EXPECT_GT(label->geometry().left(), leftButton()->geometry().right());
        EXPECT_LT(label->geometry().right(), rightButton()->geometry().left());
    }
}

} // namespace
