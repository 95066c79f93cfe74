#include "platform/ui/controls/Transform.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "tests/support/Fixtures.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using plat::CGAffineTransformMakeTranslation;
using plat::ViewAnimation;

namespace {

// The keyboard-dismiss button's moves: a 40 x 30 view at (275, 480) in a 320 x 480 window,
// raised and lowered by 250 points in 0.3 s, on a clock the test moves.
class Animations : public ::testing::Test {
protected:
    void SetUp() override {
        ViewAnimation::setManualTiming(true);
        window.resize(320, 480);
        view = new QWidget(&window);
        view->setGeometry(275, 480, 40, 30);
        window.show();
    }
    void TearDown() override {
        ViewAnimation::finishAll();
        ViewAnimation::setManualTiming(false);
    }
    void slide(double ty) {
        ViewAnimation::beginAnimations();
        ViewAnimation::setAnimationDuration(0.3);
        plat::setTransform(view, CGAffineTransformMakeTranslation(0, ty));
        ViewAnimation::commitAnimations();
    }
    QWidget window;
    QWidget* view = nullptr;
};

TEST_F(Animations, ARaiseEndsExactlyAtTheTranslatedFrame) {
    slide(-250);
    // The transform is the end state at once; the view is still where it was drawn.
    EXPECT_EQ(plat::transform(view), CGAffineTransformMakeTranslation(0, -250));
    EXPECT_EQ(plat::presentationFrame(view), QRect(275, 480, 40, 30));
    EXPECT_FALSE(ViewAnimation::isSettled());
    EXPECT_EQ(ViewAnimation::runningCount(), 1);

    ViewAnimation::advance(0.15);
    const int midway = plat::presentationFrame(view).y();
    EXPECT_LT(midway, 480);
    EXPECT_GT(midway, 230);
    EXPECT_EQ(plat::frame(view), QRect(275, 480, 40, 30)); // the frame does not move

    ViewAnimation::advance(0.15);
    EXPECT_TRUE(ViewAnimation::isSettled());
    EXPECT_EQ(plat::presentationFrame(view), QRect(275, 230, 40, 30));
    EXPECT_EQ(view->geometry(), QRect(275, 230, 40, 30));
    EXPECT_EQ(plat::frame(view), QRect(275, 480, 40, 30));
}

TEST_F(Animations, ALowerIsATranslationFromTheFrameNotTheIdentity) {
    slide(-250);
    ViewAnimation::advance(0.3);
    slide(+250);
    ViewAnimation::advance(0.3);
    EXPECT_TRUE(ViewAnimation::isSettled());
    EXPECT_EQ(plat::presentationFrame(view), QRect(275, 730, 40, 30));
    EXPECT_FALSE(view->isHidden());
}

TEST_F(Animations, TheMoveIsGradualAndNeverOvershoots) {
    slide(-250);
    int last = 480;
    for (int i = 0; i < 30; ++i) {
        ViewAnimation::advance(0.01);
        const int y = plat::presentationFrame(view).y();
        EXPECT_LE(y, last);
        EXPECT_GE(y, 230);
        last = y;
    }
    EXPECT_EQ(last, 230);
}

TEST_F(Animations, ANewMoveMidwayStartsFromWhereTheViewIsDrawn) {
    slide(-250);
    ViewAnimation::advance(0.15);
    const int midway = plat::presentationFrame(view).y();
    slide(+250);
    EXPECT_EQ(plat::presentationFrame(view).y(), midway); // no jump
    EXPECT_EQ(ViewAnimation::runningCount(), 1);
    ViewAnimation::advance(0.3);
    EXPECT_EQ(plat::presentationFrame(view), QRect(275, 730, 40, 30));
}

TEST_F(Animations, OutsideABlockOrWithNoDurationATransformAppliesAtOnce) {
    plat::setTransform(view, CGAffineTransformMakeTranslation(10, -20));
    EXPECT_TRUE(ViewAnimation::isSettled());
    EXPECT_EQ(plat::presentationFrame(view), QRect(285, 460, 40, 30));

    ViewAnimation::beginAnimations();
    ViewAnimation::setAnimationDuration(0);
    plat::setTransform(view, plat::CGAffineTransformIdentity);
    ViewAnimation::commitAnimations();
    EXPECT_TRUE(ViewAnimation::isSettled());
    EXPECT_EQ(plat::presentationFrame(view), QRect(275, 480, 40, 30));
}

TEST_F(Animations, NestedBlocksStartTheirMovesAtTheOutermostCommit) {
    ViewAnimation::beginAnimations();
    ViewAnimation::setAnimationDuration(0.3);
    ViewAnimation::beginAnimations();
    plat::setTransform(view, CGAffineTransformMakeTranslation(0, -250));
    ViewAnimation::commitAnimations();
    EXPECT_TRUE(ViewAnimation::isInsideAnimationBlock());
    EXPECT_EQ(ViewAnimation::runningCount(), 0);
    ViewAnimation::commitAnimations();
    EXPECT_FALSE(ViewAnimation::isInsideAnimationBlock());
    EXPECT_EQ(ViewAnimation::runningCount(), 1);
    ViewAnimation::advance(0.3);
    EXPECT_EQ(plat::presentationFrame(view).y(), 230);
}

TEST_F(Animations, FinishAllPutsEveryMoveAtItsEnd) {
    auto* other = new QWidget(&window);
    other->setGeometry(0, 0, 10, 10);
    slide(-250);
    ViewAnimation::beginAnimations();
    plat::setTransform(other, CGAffineTransformMakeTranslation(100, 0));
    ViewAnimation::commitAnimations();
    EXPECT_EQ(ViewAnimation::runningCount(), 2);
    ViewAnimation::finishAll();
    EXPECT_TRUE(ViewAnimation::isSettled());
    EXPECT_EQ(view->y(), 230);
    EXPECT_EQ(other->x(), 100);
}

TEST_F(Animations, AViewDestroyedMidwayLeavesNoMoveBehind) {
    slide(-250);
    delete view;
    view = nullptr;
    EXPECT_EQ(ViewAnimation::runningCount(), 0);
    ViewAnimation::advance(0.3);
    EXPECT_TRUE(ViewAnimation::isSettled());
}

TEST_F(Animations, RemovedFromItsSuperviewTheViewIsGoneAfterTheEventLoop) {
    QPointer<QWidget> watch = view;
    slide(-250);
    plat::removeFromSuperview(view);
    EXPECT_TRUE(ViewAnimation::isSettled());
    EXPECT_EQ(view->parent(), nullptr);
    QEventLoop loop; // the application's event loop, for a moment
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(watch.isNull());
}

TEST(AnimationsOnTheRealClock, AMoveRunsByItselfToItsEnd) {
    QWidget window;
    window.resize(320, 480);
    auto* view = new QWidget(&window);
    view->setGeometry(275, 480, 40, 30);
    window.show();
    ViewAnimation::beginAnimations();
    ViewAnimation::setAnimationDuration(0.05);
    plat::setTransform(view, CGAffineTransformMakeTranslation(0, -250));
    ViewAnimation::commitAnimations();
    for (int i = 0; i < 100 && !ViewAnimation::isSettled(); ++i)
        testing_support::processEvents(10);
    EXPECT_TRUE(ViewAnimation::isSettled());
    EXPECT_EQ(view->geometry(), QRect(275, 230, 40, 30));
}

} // namespace
