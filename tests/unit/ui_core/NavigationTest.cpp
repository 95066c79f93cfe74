#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/QtPrinters.h"
#include "tests/unit/ui_core/RecordingScreen.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QPushButton>
#include <QTest>

using namespace ui_core_test;

namespace {

// Null-safe reads of the bar's widgets.
QString textOf(const QAbstractButton* b) {
    return b ? b->text() : QStringLiteral("<none>");
}
bool shown(const QWidget* w) {
    return w && w->isVisible();
}
bool enabled(const QWidget* w) {
    return w && w->isEnabled();
}
QString titleOf(const plat::NavigationController& nav) {
    const plat::NavigationBar* bar = nav.navigationBar();
    return bar ? bar->title() : QStringLiteral("<no bar>");
}
const plat::BarTitleButton* leftButtonOf(const plat::NavigationController& nav) {
    const plat::NavigationBar* bar = nav.navigationBar();
    return bar ? bar->leftButton() : nullptr;
}
const plat::BarTitleButton* backButtonOf(const plat::NavigationController& nav) {
    const plat::NavigationBar* bar = nav.navigationBar();
    return bar ? bar->backButton() : nullptr;
}
void tap(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

class NavigationTest : public UiCoreTest {
protected:
    void SetUp() override {
        UiCoreTest::SetUp();
        root = std::make_shared<RecordingScreen>("root", &journal);
        root->setTitle("Sending List");
        nav = plat::NavigationController::initWithRootViewController(root);
        window = std::make_unique<plat::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        journal.clear();
    }
    void TearDown() override {
        window.reset();
        UiCoreTest::TearDown();
    }
    std::shared_ptr<RecordingScreen> screen(const QString& name, const QString& title) {
        auto s = std::make_shared<RecordingScreen>(name, &journal);
        s->setTitle(title);
        return s;
    }
    QStringList journal;
    std::shared_ptr<RecordingScreen> root;
    std::shared_ptr<plat::NavigationController> nav;
    std::unique_ptr<plat::Window> window;
};

} // namespace

TEST_F(NavigationTest, PushShowsTheNewScreenUnderTheBarWithABackButton) {
    auto editor = screen("editor", "Add SMS");
    nav->pushViewControllerAnimated(editor, true);
    EXPECT_EQ(nav->topViewController(), editor) << "the stack changes at once";
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(editor->navigationController(), nav.get());
    EXPECT_EQ(journal,
              (QStringList{"root:viewWillDisappear", "editor:viewDidLoad", "editor:viewWillAppear",
                           "root:viewDidDisappear", "editor:viewDidAppear"}));
    plat::finishTransitions();
    plat::NavigationBar* bar = nav->navigationBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(titleOf(*nav), "Add SMS");
    EXPECT_TRUE(shown(bar->backButton()));
    EXPECT_EQ(textOf(bar->backButton()), "Sending List");
    EXPECT_TRUE(editor->view()->isVisible());
    EXPECT_EQ(editor->view()->geometry(), QRect(0, 0, 320, 416));
    EXPECT_EQ(editor->view()->mapTo(window.get(), QPoint(0, 0)), QPoint(0, 64));
    EXPECT_FALSE(root->view()->isVisible()) << "the covered screen leaves the window";
}

TEST_F(NavigationTest, TheBackButtonPopsAndThePoppedScreenIsReleased) {
    auto editor = screen("editor", "Add SMS");
    std::weak_ptr<RecordingScreen> weak = editor;
    nav->pushViewControllerAnimated(editor, false);
    editor.reset();
    journal.clear();
    plat::NavigationBar* bar = nav->navigationBar();
    ASSERT_TRUE(bar);
    tap(bar->backButton());
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(journal, (QStringList{"editor:viewWillDisappear", "root:viewWillAppear",
                                    "editor:viewDidDisappear", "root:viewDidAppear"}));
    plat::finishTransitions();
    testing_support::processEvents();
    EXPECT_TRUE(weak.expired()) << "the stack held the only reference";
    EXPECT_EQ(titleOf(*nav), "Sending List");
    EXPECT_FALSE(shown(bar->backButton()));
}

TEST_F(NavigationTest, TheRootIsNeverPoppedAndAScreenIsPushedOnlyOnce) {
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    auto editor = screen("editor", "Add SMS");
    nav->pushViewControllerAnimated(editor, false);
    nav->pushViewControllerAnimated(editor, false);
    nav->pushViewControllerAnimated(nullptr, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(log.lines().filter("navigation:").size(), 2);
    EXPECT_EQ(nav->popViewControllerAnimated(false), editor);
    EXPECT_EQ(editor->navigationController(), nullptr);
}

TEST_F(NavigationTest, TheBarFollowsTheTopScreensItemAndItsButtons) {
    struct Target : plat::Object {
        void act() { ++taps; }
        int taps = 0;
    };
    auto target = std::make_shared<Target>();
    auto add = plat::BarButtonItem::initWithBarButtonSystemItem(plat::UIBarButtonSystemItemAdd,
                                                                target.get(), &Target::act);
    add->setObjectName("right");
    auto toggle = plat::BarButtonItem::initWithTitle("History", plat::UIBarButtonItemStyleBordered,
                                                     target.get(), &Target::act);
    root->navigationItem().setLeftBarButtonItem(toggle);
    root->navigationItem().setRightBarButtonItem(add);
    root->navigationItem().setTitle("Sending History");

    plat::NavigationBar* bar = nav->navigationBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(titleOf(*nav), "Sending History");
    EXPECT_EQ(textOf(bar->rightButton()), "+");
    EXPECT_EQ(bar->rightButton() ? bar->rightButton()->objectName() : QString(), "right");
    EXPECT_EQ(textOf(bar->leftButton()), "History");

    tap(bar->rightButton());
    EXPECT_EQ(target->taps, 1);
    add->setEnabled(false);
    EXPECT_FALSE(enabled(bar->rightButton()));
    tap(bar->rightButton());
    EXPECT_EQ(target->taps, 1) << "a disabled button does nothing";
    toggle->setTitle("To be sent");
    EXPECT_EQ(textOf(bar->leftButton()), "To be sent");

    // A new button takes the place of the old in the bar.
    auto other = plat::BarButtonItem::initWithTitle("Other", plat::UIBarButtonItemStylePlain,
                                                    target.get(), &Target::act);
    root->navigationItem().setLeftBarButtonItem(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(textOf(bar->leftButton()), "Other");
    EXPECT_EQ(bar->findChildren<plat::BarButton*>().size(), 2);
}

TEST_F(NavigationTest, PushingWhileTheStackIsOffScreenShowsTheTopWhenItAppears) {
    auto other = std::make_shared<RecordingScreen>("other", &journal);
    auto offNav = plat::NavigationController::initWithRootViewController(other);
    auto editor = screen("editor", "Add SMS");
    offNav->pushViewControllerAnimated(editor, true);
    EXPECT_FALSE(editor->isViewLoaded()) << "nothing loads off screen";
    plat::Window second;
    second.setRootViewController(offNav);
    second.makeKeyAndVisible();
    EXPECT_TRUE(editor->isViewLoaded());
    EXPECT_FALSE(other->isViewLoaded());
    EXPECT_EQ(titleOf(*offNav), "Add SMS");
}

TEST_F(NavigationTest, PopToRootReleasesEveryScreenAbove) {
    auto a = screen("a", "A");
    auto b = screen("b", "B");
    std::weak_ptr<RecordingScreen> wa = a, wb = b;
    nav->pushViewControllerAnimated(a, false);
    nav->pushViewControllerAnimated(b, true);
    a.reset();
    b.reset();
    auto popped = nav->popToRootViewControllerAnimated(true);
    EXPECT_EQ(popped.size(), 2u);
    popped.clear();
    plat::finishTransitions();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(wa.expired());
    EXPECT_TRUE(wb.expired());
    EXPECT_TRUE(root->view()->isVisible());
}

// Every title on the bar is measured in the bold font it is drawn in: shown whole when about a
// third of the bar holds it, else shortened to what fits, ending with "…"; the button keeps the
// whole title, by which automation finds it.
TEST_F(NavigationTest, BarTitlesAreMeasuredInTheirDrawnFontAndShortenedWithAnEllipsis) {
    struct Target : plat::Object {
        void act() {}
    };
    auto target = std::make_shared<Target>();
    const int third = 110; // about a third of the bar
    auto check = [&](const plat::BarTitleButton* button, const QString& title) {
        ASSERT_TRUE(button) << title.toStdString();
        EXPECT_TRUE(button->isVisible()) << title.toStdString();
        EXPECT_EQ(button->text(), title);
        EXPECT_TRUE(button->font().bold()) << title.toStdString();
        EXPECT_LE(button->width(), third) << title.toStdString();
        const QFontMetrics drawn(button->font());
        const QString shown = button->displayedTitle();
        EXPECT_LE(drawn.horizontalAdvance(shown), button->titleRoom()) << title.toStdString();
        const double whole = QFontMetricsF(button->font()).horizontalAdvance(title);
        if (whole <= third - 2 * plat::BarTitleButton::kTitleInset) {
            EXPECT_EQ(shown, title) << "room enough: the whole title";
        } else {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(title.startsWith(shown.chopped(1))) << shown.toStdString();
        }
    };
    const QString titles[] = {"Verlauf", "To be sent", "Sending History", "SMS hinzufügen",
                              "Sendeverlauf und noch viel mehr"};
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        // A toggle button made before its window shows (the list screen at launch).
        auto fresh = std::make_shared<RecordingScreen>("fresh", &journal);
        auto toggle = plat::BarButtonItem::initWithTitle(title, plat::UIBarButtonItemStyleBordered,
                                                         target.get(), &Target::act);
        fresh->navigationItem().setLeftBarButtonItem(toggle);
        fresh->navigationItem().setTitle(title);
        auto freshNav = plat::NavigationController::initWithRootViewController(fresh);
        plat::Window freshWindow;
        freshWindow.setRootViewController(freshNav);
        freshWindow.makeKeyAndVisible();
        plat::finishTransitions();
        check(leftButtonOf(*freshNav), title);

        // The same title set after a trip to another screen and back, and as a back button.
        root->navigationItem().setLeftBarButtonItem(plat::BarButtonItem::initWithTitle(
            "History", plat::UIBarButtonItemStyleBordered, target.get(), &Target::act));
        root->navigationItem().setTitle(title);
        nav->pushViewControllerAnimated(screen("editor", "Add SMS"), true);
        plat::finishTransitions();
        check(backButtonOf(*nav), title);
        nav->popViewControllerAnimated(true);
        plat::finishTransitions();
        root->navigationItem().leftBarButtonItem()->setTitle(title);
        check(leftButtonOf(*nav), title);
        EXPECT_EQ(titleOf(*nav), title) << "the bar's title is the whole title";
    }
}
