#include "ControlsTestSupport.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Object.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::processEvents;

namespace {

struct Target : plat::Object {
    QStringList log;
    void save() { log << "save"; }
    void down() { log << "down"; }
};

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        window = controls_test::makeWindow();
        button = new plat::Button(window.get());
        button->setGeometry(20, 20, 120, 40);
        button->setTitle("Save");
        button->show();
        target = std::make_shared<Target>();
        processEvents();
    }
    std::unique_ptr<QWidget> window;
    plat::Button* button = nullptr;
    std::shared_ptr<Target> target;
};

TEST_F(Buttons, ATapSendsTouchDownThenTouchUpInside) {
    button->addTarget(target, &Target::save, plat::UIControlEventTouchUpInside, "save");
    button->addTarget(target, &Target::down, plat::UIControlEventTouchDown, "down");
    ASSERT_TRUE(plat::input::tap(button));
    EXPECT_EQ(target->log, (QStringList{"down", "save"}));
    button->click(); // the program's own click
    EXPECT_EQ(target->log, (QStringList{"down", "save", "down", "save"}));
    EXPECT_EQ(button->actionsForControlEvent(plat::UIControlEventTouchUpInside),
              QStringList{"save"});
}

TEST_F(Buttons, ATouchThatEndsOutsideSendsNoTouchUpInside) {
    button->addTarget(target, &Target::save, plat::UIControlEventTouchUpInside);
    ASSERT_TRUE(plat::input::drag(button, QPoint(10, 10), QPoint(10, 200)));
    EXPECT_TRUE(target->log.isEmpty());
}

TEST_F(Buttons, TheTargetIsNotOwned) {
    button->addTarget(target, &Target::save, plat::UIControlEventTouchUpInside, "save");
    std::weak_ptr<Target> watch = target;
    target.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(button->actionsForControlEvent(plat::UIControlEventTouchUpInside).isEmpty());
    button->click(); // reaches nothing, and nothing breaks
}

TEST_F(Buttons, RemovingATargetDropsOnlyItsActionsForThoseEvents) {
    auto other = std::make_shared<Target>();
    button->addTarget(target, &Target::save, plat::UIControlEventTouchUpInside, "save");
    button->addTarget(target, &Target::down, plat::UIControlEventTouchDown, "down");
    button->addTarget(other, &Target::save, plat::UIControlEventTouchUpInside, "other");
    button->removeTarget(target.get(), plat::UIControlEventTouchUpInside);
    button->click();
    EXPECT_EQ(target->log, QStringList{"down"});
    EXPECT_EQ(other->log, QStringList{"save"});
}

TEST_F(Buttons, AnActionMayRemoveTheButtonThatSentIt) {
    // The keyboard-dismiss case: the tapped control goes away inside its own action.
    QPointer<plat::Button> watch = button;
    struct Remover : plat::Object {
        QPointer<plat::Button> b;
        void go() { b->deleteLater(); }
    };
    auto remover = std::make_shared<Remover>();
    remover->b = button;
    button->addTarget(remover, &Remover::go, plat::UIControlEventTouchUpInside);
    ASSERT_TRUE(plat::input::tap(button));
    processEvents();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(Buttons, WithoutUserInteractionATapDoesNothingAndTheLookStays) {
    button->addTarget(target, &Target::save, plat::UIControlEventTouchUpInside);
    button->setUserInteractionEnabled(false);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->state(), plat::UIControlStateNormal);
    ASSERT_TRUE(plat::input::tap(button));
    EXPECT_TRUE(target->log.isEmpty());
    button->setUserInteractionEnabled(true);
    ASSERT_TRUE(plat::input::tap(button));
    EXPECT_EQ(target->log, QStringList{"save"});
}

TEST_F(Buttons, HiddenButtonsTakeNoTaps) {
    button->addTarget(target, &Target::save, plat::UIControlEventTouchUpInside);
    button->setHidden(true);
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(plat::input::tap(button));
    EXPECT_TRUE(target->log.isEmpty());
}

TEST_F(Buttons, TitlesFallBackToTheNormalState) {
    button->setTitle("Pressed", plat::UIControlStateHighlighted);
    EXPECT_EQ(button->titleForState(plat::UIControlStateNormal), "Save");
    EXPECT_EQ(button->titleForState(plat::UIControlStateHighlighted), "Pressed");
    EXPECT_EQ(button->titleForState(plat::UIControlStateDisabled), "Save");
    EXPECT_EQ(button->currentTitle(), "Save");
    button->setEnabled(false);
    EXPECT_EQ(button->state(), plat::UIControlStateDisabled);
}

TEST_F(Buttons, LabelsPassTapsToTheViewBeneathUnlessToldOtherwise) {
    button->addTarget(target, &Target::save, plat::UIControlEventTouchUpInside);
    auto* label = new plat::Label(window.get());
    label->setGeometry(button->geometry());
    label->setText("over the button");
    label->show();
    label->raise();
    EXPECT_FALSE(label->isUserInteractionEnabled());
    ASSERT_TRUE(plat::input::tap(label));
    EXPECT_EQ(target->log, QStringList{"save"});
    label->setUserInteractionEnabled(true);
    ASSERT_TRUE(plat::input::tap(label));
    EXPECT_EQ(target->log, QStringList{"save"});
}

TEST(LabelLook, TextColourIsTheLabelsOwn) {
    plat::Label label;
    label.setTextColor(plat::Color::grayColor());
    EXPECT_EQ(label.textColor(), QColor::fromRgbF(0.5, 0.5, 0.5));
    label.setHidden(true);
    EXPECT_TRUE(label.isHidden());
}

// Images come from the bundle's resources, by name.
class Images : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved = plat::Bundle::mainBundle().resourcePath();
        QDir(dir.path()).mkpath("images");
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(dir.filePath("images/testKey.png")));
        plat::Bundle::mainBundle().setResourcePath(dir.path());
    }
    void TearDown() override { plat::Bundle::mainBundle().setResourcePath(saved); }
    QTemporaryDir dir;
    QString saved;
};

TEST_F(Images, ByNameWithOrWithoutItsType) {
    for (const char* name : {"testKey.png", "testKey"}) {
        SCOPED_TRACE(name);
        const plat::Image image = plat::Image::imageNamed(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(40, 30));
    }
}

TEST_F(Images, AMissingImageIsNoImageAndAnErrorInTheLog) {
    plat::LogCapture log;
    const plat::Image image = plat::Image::imageNamed("noSuchImage.png");
    EXPECT_TRUE(image.isNull());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains("noSuchImage.png"));
}

TEST_F(Images, ACustomButtonShowsItsImageAndAMissingOneIsStillAButton) {
    auto button = plat::Button::buttonWithType(plat::UIButtonTypeCustom);
    EXPECT_EQ(button->buttonType(), plat::UIButtonTypeCustom);
    EXPECT_EQ(button->parent(), nullptr);
    button->setImage(plat::Image::imageNamed("testKey.png"), plat::UIControlStateNormal);
    EXPECT_EQ(button->currentImage().size(), QSize(40, 30));
    // The highlighted state has no image of its own: it shows the normal one.
    EXPECT_EQ(button->imageForState(plat::UIControlStateHighlighted).size(), QSize(40, 30));
    button->resize(40, 30);
    const QImage drawn = button->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(20, 15)), QColor(Qt::red));

    plat::LogCapture log;
    auto bare = plat::Button::buttonWithType(plat::UIButtonTypeCustom);
    bare->setImage(plat::Image::imageNamed("missingKey.png"));
    EXPECT_TRUE(bare->currentImage().isNull());
    bare->resize(40, 30);
    EXPECT_FALSE(bare->grab().isNull());
}

TEST_F(Images, AnImageViewFromTheInterfaceFileProperty) {
    plat::ImageView view;
    view.setProperty("imageName", "testKey");
    EXPECT_EQ(view.image().size(), QSize(40, 30));
    EXPECT_FALSE(view.isUserInteractionEnabled());
}

} // namespace
