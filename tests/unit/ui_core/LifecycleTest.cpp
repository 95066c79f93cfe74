#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/unit/ui_core/RecordingScreen.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QStringList>

using namespace ui_core_test;
using plat::ApplicationState;

namespace {

class RecordingDelegate : public plat::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(plat::Application& app,
                                                  const plat::Dictionary&) override {
        calls << "didFinishLaunching:" + state(app);
        return true;
    }
    void applicationWillResignActive(plat::Application& app) override {
        calls << "willResignActive:" + state(app);
    }
    void applicationDidEnterBackground(plat::Application& app) override {
        calls << "didEnterBackground:" + state(app);
    }
    void applicationWillEnterForeground(plat::Application& app) override {
        calls << "willEnterForeground:" + state(app);
    }
    void applicationDidBecomeActive(plat::Application& app) override {
        calls << "didBecomeActive:" + state(app);
    }
    void applicationWillTerminate(plat::Application& app) override {
        calls << "willTerminate:" + state(app);
    }
    QStringList calls;

private:
    static QString state(plat::Application& app) {
        switch (app.applicationState()) {
        case ApplicationState::Active:
            return "active";
        case ApplicationState::Inactive:
            return "inactive";
        case ApplicationState::Background:
            return "background";
        case ApplicationState::NotRunning:
            return "not running";
        }
        return {};
    }
};

class LifecycleTest : public UiCoreTest {
protected:
    void SetUp() override {
        UiCoreTest::SetUp();
        delegate = std::make_shared<RecordingDelegate>();
        app().setDelegate(delegate);
    }
    std::shared_ptr<RecordingDelegate> delegate;
};

} // namespace

TEST_F(LifecycleTest, CallbacksComeInThePlatformsOrderWithTheStateOfTheirMoment) {
    app().didFinishLaunching();
    app().enterBackground();
    app().enterForeground();
    app().resignActive(); // an interruption in the foreground
    app().becomeActive();
    app().terminate();
    EXPECT_EQ(
        delegate->calls,
        (QStringList{"didFinishLaunching:inactive", "didBecomeActive:active",
                     "willResignActive:active", "didEnterBackground:background",
                     "willEnterForeground:background", "didBecomeActive:active",
                     "willResignActive:active", "didBecomeActive:active", "willTerminate:active"}));
    EXPECT_EQ(app().applicationState(), ApplicationState::NotRunning);
}

TEST_F(LifecycleTest, StepsThatDoNotFitTheStateAreIgnored) {
    app().enterForeground(); // not running yet
    app().didFinishLaunching();
    app().didFinishLaunching(); // a second launch
    app().enterForeground();    // already in the foreground
    app().enterBackground();
    app().enterBackground(); // already in the background
    app().becomeActive();    // must come through the foreground
    EXPECT_EQ(delegate->calls,
              (QStringList{"didFinishLaunching:inactive", "didBecomeActive:active",
                           "willResignActive:active", "didEnterBackground:background"}));
    EXPECT_EQ(log.lines().filter("launched already").size(), 1);
}

TEST_F(LifecycleTest, TerminatingFromTheBackgroundStopsTheKeepAliveTimer) {
    TestBundle bundle;
    app().didFinishLaunching();
    ASSERT_TRUE(app().setKeepAliveTimeout(600, [] {}));
    app().enterBackground();
    EXPECT_TRUE(app().nextKeepAliveRun().isValid());
    app().terminate();
    EXPECT_FALSE(app().nextKeepAliveRun().isValid());
    EXPECT_EQ(delegate->calls.last(), "willTerminate:background");
}

TEST_F(LifecycleTest, TheDelegateIsHeldWhileItIsTheDelegate) {
    std::weak_ptr<RecordingDelegate> weak = delegate;
    delegate.reset();
    EXPECT_FALSE(weak.expired());
    app().setDelegate(nullptr);
    EXPECT_TRUE(weak.expired());
}

TEST_F(LifecycleTest, WindowsJoinTheListInOrderAndTheKeyWindowShowsItsRoot) {
    plat::Window first;
    plat::Window second;
    auto windows = app().windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], &first);
    EXPECT_EQ(windows[1], &second);

    QStringList journal;
    auto root = std::make_shared<RecordingScreen>("root", &journal);
    first.setRootViewController(root);
    EXPECT_FALSE(root->isViewLoaded()) << "the view loads when the window shows it";
    first.makeKeyAndVisible();
    EXPECT_TRUE(first.isKeyWindow());
    EXPECT_FALSE(second.isKeyWindow());
    EXPECT_TRUE(first.isVisible());
    ASSERT_TRUE(root->isViewLoaded());
    EXPECT_EQ(root->view()->parentWidget(), &first);
    EXPECT_EQ(root->view()->geometry(), QRect(0, 20, 320, 460));
    EXPECT_EQ(first.size(), QSize(320, 480));
    EXPECT_EQ(journal,
              (QStringList{"root:viewDidLoad", "root:viewWillAppear", "root:viewDidAppear"}));
    EXPECT_TRUE(root->isOnScreen());
}

TEST_F(LifecycleTest, RotationIsAskedButTheDeviceStaysInPortrait) {
    plat::Window window;
    auto root = std::make_shared<RecordingScreen>();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    const struct {
        int orientation;
        bool turns;
    } cases[] = {{plat::UIInterfaceOrientationPortrait, true},
                 {plat::UIInterfaceOrientationPortraitUpsideDown, false},
                 {plat::UIInterfaceOrientationLandscapeLeft, false},
                 {plat::UIInterfaceOrientationLandscapeRight, false},
                 {0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(root->shouldAutorotateToInterfaceOrientation(c.orientation), c.turns)
            << c.orientation;
        EXPECT_EQ(app().deviceOrientationChanged(c.orientation), c.turns) << c.orientation;
    }
    EXPECT_EQ(window.size(), QSize(320, 480));
}
