#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/unit/ui_core/RecordingScreen.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QLabel>
#include <QPointer>

using namespace ui_core_test;

namespace {

// A screen with an outlet into its view, as screens made from interface files have.
class ScreenWithOutlet : public RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    void viewDidLoad() override {
        RecordingScreen::viewDidLoad();
        label = new QLabel(view());
        plat::setTag(label, 3);
    }
    QPointer<QLabel> label;
};

class MemoryWarningTest : public UiCoreTest {
protected:
    void SetUp() override {
        UiCoreTest::SetUp();
        root = std::make_shared<ScreenWithOutlet>("root", &journal);
        nav = plat::NavigationController::initWithRootViewController(root);
        window = std::make_unique<plat::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        UiCoreTest::TearDown();
    }
    QStringList journal;
    std::shared_ptr<ScreenWithOutlet> root;
    std::shared_ptr<plat::NavigationController> nav;
    std::unique_ptr<plat::Window> window;
};

} // namespace

TEST_F(MemoryWarningTest, TheScreenOnShowKeepsItsView) {
    journal.clear();
    app().didReceiveMemoryWarning();
    EXPECT_TRUE(root->isViewLoaded());
    EXPECT_TRUE(root->label);
    EXPECT_EQ(journal, (QStringList{"root:didReceiveMemoryWarning"}));
    EXPECT_TRUE(nav->isViewLoaded()) << "the navigation controller keeps its own view";
}

TEST_F(MemoryWarningTest, ACoveredScreenUnloadsAndLoadsAgainWhenShown) {
    auto editor = std::make_shared<ScreenWithOutlet>("editor", &journal);
    nav->pushViewControllerAnimated(editor, true);
    plat::finishTransitions();
    ASSERT_TRUE(root->label);
    journal.clear();

    app().didReceiveMemoryWarning();
    EXPECT_EQ(journal, (QStringList{"root:didReceiveMemoryWarning", "root:viewDidUnload",
                                    "editor:didReceiveMemoryWarning"}));
    EXPECT_FALSE(root->isViewLoaded());
    EXPECT_FALSE(root->label) << "the outlet into the unloaded view turns null";
    EXPECT_TRUE(editor->isViewLoaded());
    EXPECT_TRUE(editor->label);

    journal.clear();
    nav->popViewControllerAnimated(true);
    EXPECT_TRUE(root->isViewLoaded());
    EXPECT_TRUE(root->label);
    EXPECT_EQ(root->loads, 2);
    EXPECT_EQ(root->unloads, 1);
    EXPECT_EQ(journal.mid(0, 3),
              (QStringList{"editor:viewWillDisappear", "root:viewDidLoad", "root:viewWillAppear"}));
    plat::finishTransitions();
    EXPECT_TRUE(root->view()->isVisible());
    EXPECT_EQ(plat::viewWithTag(root->view(), 3), root->label.data());
}

TEST_F(MemoryWarningTest, AWarningDuringASlideUnloadsTheLeavingScreenSafely) {
    auto editor = std::make_shared<ScreenWithOutlet>("editor", &journal);
    nav->pushViewControllerAnimated(editor, true);
    app().didReceiveMemoryWarning(); // the root's view is still sliding out
    EXPECT_FALSE(root->isViewLoaded());
    plat::finishTransitions();
    testing_support::processEvents(20);
    EXPECT_TRUE(editor->view()->isVisible());
}

TEST_F(MemoryWarningTest, AScreenUnderAModalScreenUnloadsAndComesBackOnDismiss) {
    auto picker = std::make_shared<ScreenWithOutlet>("picker", &journal);
    root->presentModalViewController(picker, false);
    journal.clear();
    app().didReceiveMemoryWarning();
    EXPECT_FALSE(root->isViewLoaded());
    EXPECT_TRUE(picker->isViewLoaded());
    root->dismissModalViewControllerAnimated(false);
    EXPECT_TRUE(root->isViewLoaded());
    EXPECT_TRUE(root->view()->isVisible());
}
