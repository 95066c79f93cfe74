#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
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
