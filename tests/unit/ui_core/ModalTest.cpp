#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/unit/ui_core/RecordingScreen.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

using namespace ui_core_test;

namespace {

class ModalTest : public UiCoreTest {
protected:
    void SetUp() override {
        UiCoreTest::SetUp();
        root = std::make_shared<RecordingScreen>("root", &journal);
        nav = plat::NavigationController::initWithRootViewController(root);
        window = std::make_unique<plat::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        editor = std::make_shared<RecordingScreen>("editor", &journal);
        nav->pushViewControllerAnimated(editor, false);
        journal.clear();
    }
    void TearDown() override {
        window.reset();
        UiCoreTest::TearDown();
    }
    QStringList journal;
    std::shared_ptr<RecordingScreen> root;
    std::shared_ptr<RecordingScreen> editor;
    std::shared_ptr<plat::NavigationController> nav;
    std::unique_ptr<plat::Window> window;
};

} // namespace

TEST_F(ModalTest, PresentCoversTheWholeScreenAndDismissBringsTheStackBack) {
    auto picker = std::make_shared<RecordingScreen>("picker", &journal);
    std::weak_ptr<RecordingScreen> weak = picker;
    editor->presentModalViewController(picker, true);
    EXPECT_EQ(editor->modalViewController(), picker);
    EXPECT_EQ(picker->presentingViewController(), editor.get());
    EXPECT_EQ(picker->navigationController(), nav.get());
    EXPECT_EQ(nav->visibleViewController(), picker);
    EXPECT_EQ(journal, (QStringList{"editor:viewWillDisappear", "picker:viewDidLoad",
                                    "picker:viewWillAppear", "editor:viewDidDisappear",
                                    "picker:viewDidAppear"}));
    plat::finishTransitions();
    EXPECT_EQ(picker->view()->parentWidget(), window.get());
    EXPECT_EQ(picker->view()->geometry(), QRect(0, 20, 320, 460));
    EXPECT_TRUE(picker->view()->isVisible());
    EXPECT_FALSE(editor->view()->isVisible()) << "the covered stack takes no input";

    picker.reset();
    EXPECT_FALSE(weak.expired()) << "the presenter holds the screen it shows";
    journal.clear();
    editor->dismissModalViewControllerAnimated(true);
    EXPECT_EQ(editor->modalViewController(), nullptr);
    EXPECT_EQ(journal, (QStringList{"picker:viewWillDisappear", "editor:viewWillAppear",
                                    "picker:viewDidDisappear", "editor:viewDidAppear"}));
    EXPECT_TRUE(editor->view()->isVisible());
    plat::finishTransitions();
    EXPECT_TRUE(weak.expired()) << "released once it has left";
}

TEST_F(ModalTest, ThePresentedScreenCanCloseItself) {
    auto picker = std::make_shared<RecordingScreen>("picker", &journal);
    editor->presentModalViewController(picker, false);
    picker->dismissModalViewControllerAnimated(false);
    EXPECT_EQ(editor->modalViewController(), nullptr);
    EXPECT_EQ(picker->presentingViewController(), nullptr);
}

TEST_F(ModalTest, ASecondPresentationOrADismissWithNothingShownIsAnErrorNotACrash) {
    auto picker = std::make_shared<RecordingScreen>("picker", &journal);
    auto other = std::make_shared<RecordingScreen>("other", &journal);
    editor->presentModalViewController(picker, false);
    editor->presentModalViewController(other, false);
    EXPECT_EQ(editor->modalViewController(), picker);
    EXPECT_FALSE(other->isViewLoaded());
    editor->dismissModalViewControllerAnimated(false);
    editor->dismissModalViewControllerAnimated(false);
    editor->presentModalViewController(nullptr, false);
    EXPECT_EQ(log.lines().filter("error:").size(), 3);
}
