#include "tests/unit/editor/EditorFixture.h"

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Transition.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "screens/RecordTexts.h"
#include "screens/SetDateVc.h"

#include <QDateTime>

namespace editor_test {

void EditorTest::SetUp() {
    FreshContainer::SetUp();
    plat::Application::sharedApplication().resetForTesting();
    plat::ViewAnimation::setManualTiming(true);
    now = at("2027-03-28T09:30:20Z");
    plat::Clock::freeze(now);
    window = std::make_unique<plat::Window>();
    // As under the device's frame, whose style sheet makes Qt repolish a screen attached again.
    window->setStyleSheet(QStringLiteral("#deviceFrame { background: #1b1b1d; }"));
    root = std::make_shared<plat::ViewController>();
    root->setTitle(QStringLiteral("Sending List"));
    nav = plat::NavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    changes = ListChangedCounter::make();
    settle();
}

void EditorTest::TearDown() {
    settle();
    nav.reset();
    root.reset();
    window.reset();
    plat::ViewAnimation::finishAll();
    plat::ViewAnimation::setManualTiming(false);
    plat::Application::sharedApplication().resetForTesting();
    testing_support::processEvents();
    FreshContainer::TearDown();
}

void EditorTest::settle() {
    testing_support::processEvents();
    plat::finishTransitions();
    testing_support::processEvents();
}

void EditorTest::push(const std::shared_ptr<plat::ViewController>& screen) {
    nav->pushViewControllerAnimated(screen, true);
    settle();
}

std::shared_ptr<addSMSVc> EditorTest::openAddEditor() {
    auto editor = addSMSVc::init();
    editor->setIfCanEdit(true);
    push(editor);
    return editor;
}

std::shared_ptr<addSMSVc> EditorTest::openShowEditor(const plat::Array& list, int row,
                                                     bool fromHistory, bool giveRecord) {
    const plat::Value& shown = list.at(std::size_t(row));
    auto editor = addSMSVc::init();
    editor->setIfCanEdit(false);
    editor->setNumbers(RecordTexts::nameOrNumber(shown));
    editor->setContents(RecordTexts::text(shown));
    editor->setCountlbs(RecordTexts::characterCount(shown));
    editor->setRecordNum(float(row));
    editor->setDatefields(RecordTexts::dateText(shown));
    editor->setTimefields(RecordTexts::timeText(shown));
    if (giveRecord)
        editor->setShownRecord(shown, fromHistory);
    push(editor);
    return editor;
}

void EditorTest::writePending(const plat::Array& list) {
    ASSERT_TRUE(messages::ListFiles::rewrite(pendingFile(), list));
}

std::optional<plat::Array> EditorTest::readPending() const {
    return messages::ListFiles::loadChangeable(pendingFile());
}

bool EditorTest::tap(QWidget* widget) {
    if (!widget || !plat::input::tap(widget))
        return false;
    settle();
    return true;
}

bool EditorTest::typeInto(QWidget* input, const QString& text) {
    if (!tap(input))
        return false;
    const bool typed = plat::input::typeText(text);
    settle();
    return typed;
}

bool EditorTest::clearInto(QWidget* input, const QString& text) {
    if (!tap(input))
        return false;
    const bool cleared = plat::input::pressKey(Qt::Key_A, Qt::ControlModifier) &&
                         plat::input::pressKey(Qt::Key_Backspace);
    const bool typed = plat::input::typeText(text);
    settle();
    return cleared && typed;
}

void EditorTest::pickTime(addSMSVc& editor, const plat::Date& when) {
    ASSERT_TRUE(tap(editor.setTimeButton));
    auto picker = std::dynamic_pointer_cast<SetDateVc>(top());
    ASSERT_TRUE(picker) << "the send-time picker is on top";
    ASSERT_TRUE(picker->dtPicker);
    filled(picker->dtPicker).pickDate(when);
    nav->popViewControllerAnimated(true);
    settle();
}

} // namespace editor_test
