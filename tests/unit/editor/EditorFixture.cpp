/*
 * The fixture puts the list screen in a navigation controller and a window, with a frozen clock
 * and animations timed by hand, so that editor tests give the same result on each run. Its helpers
 * open editors, tap and type through synthetic input, and call settle afterwards so that the next
 * check sees a finished screen. The pending and history lists live in files, which the helpers
 * write and read directly.
 */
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
#include "screens/Velloro_SMSViewController.h"

#include <stdexcept>

#include <QDateTime>

namespace editor_test {

void EditorTest::SetUp() {
    FreshContainer::SetUp();
    plat::Application::sharedApplication().resetForTesting();
    // Set before any screen exists, so that no animation of the set-up runs on real time.
    plat::ViewAnimation::setManualTiming(true);
    now = at("2027-03-28T09:30:20Z");
    // Frozen before the screens are built, so whatever time they read while loading is already the
    // fixed one.
    plat::Clock::freeze(now);
    window = std::make_unique<plat::Window>();
    // As under the device's frame, whose style sheet makes Qt repolish a screen attached again.
    window->setStyleSheet(QStringLiteral("#deviceFrame { background: #1b1b1d; }"));
    listScreen = std::make_shared<Velloro_SMSViewController>();
    root = listScreen;
    nav = plat::NavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    changes = ListChangedCounter::make();
    settle();
}

// Takes things down in the reverse direction: pending transitions end first, then the screens go,
// then the window. Leftover animations are finished while timing is still manual, and the
// container is given up last.
void EditorTest::TearDown() {
    settle();
    nav.reset();
    root.reset();
    listScreen.reset();
    window.reset();
    plat::ViewAnimation::finishAll();
    plat::ViewAnimation::setManualTiming(false);
    plat::Application::sharedApplication().resetForTesting();
    testing_support::processEvents();
    FreshContainer::TearDown();
}

// Queued events may start transitions, and finishing those may queue more events, hence a pass on
// either side.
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
    // Set before the push, so the screen already knows its mode when it appears.
    editor->setIfCanEdit(true);
    push(editor);
    return editor;
}

// Opens the editor on a row in one of two ways. Without giveRecord the fields are filled by hand
// from the value and the editor is pushed directly. With it the list is written to its file and
// the row is tapped on the list screen, as a user would do. Failures throw, because a function
// that returns a value cannot use the ASSERT macros.
std::shared_ptr<addSMSVc> EditorTest::openShowEditor(const plat::Array& list, int row,
                                                     bool fromHistory, bool giveRecord) {
    if (!giveRecord) {
        const plat::Value& shown = list.at(std::size_t(row));
        auto editor = addSMSVc::init();
        editor->setIfCanEdit(false);
        editor->setNumbers(RecordTexts::nameOrNumber(shown));
        editor->setContents(RecordTexts::text(shown));
        editor->setCountlbs(RecordTexts::characterCount(shown));
        editor->setRecordNum(float(row));
        editor->setDatefields(RecordTexts::dateText(shown));
        editor->setTimefields(RecordTexts::timeText(shown));
        push(editor);
        return editor;
    }
    // The list screen must be on top to receive the taps below.
    if (top() != root) {
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    const QString file = fromHistory ? listScreen->dataHistory() : pendingFile();
    // The file has to be written first, since both the reload and the change of mode below are
    // meant to show its new content.
    if (!messages::ListFiles::rewrite(file, list))
        throw std::runtime_error("the list file cannot be written");
    if (Velloro_SMSViewController::isHistoryMode() == fromHistory) {
        listScreen->reloadData(); // as "sms list changed" does
    } else {
        plat::NavigationBar* bar = nav->navigationBar();
        // Without a navigation bar this is null, which tap answers with false, so the case ends in
        // the exception below.
        QWidget* toggle = bar ? static_cast<QAbstractButton*>(bar->leftButton()) : nullptr;
        if (!tap(toggle))
            throw std::runtime_error("the toggle button cannot be tapped");
    }
    settle();
    plat::TableView* table = listScreen->tableView();
    // Catches a list screen that still shows older rows, where the tap would hit the wrong record.
    if (!table || table->numberOfRowsInSection(0) != int(list.size()))
        throw std::runtime_error("the list screen does not show the list");
    table->scrollToRowAtIndexPath({0, row});
    settle();
    // The row's rectangle is in content coordinates and the tap in viewport coordinates. A centre
    // at y = 500 with the content scrolled by 300 is tapped at y = 200.
    const QPoint centre =
        table->rectForRowAtIndexPath({0, row}).center() - QPoint(0, table->contentOffset());
    if (!plat::input::tap(table->viewport(), centre))
        throw std::runtime_error("the row cannot be tapped");
    settle();
    auto editor = std::dynamic_pointer_cast<addSMSVc>(top());
    if (!editor)
        throw std::runtime_error("a tap on the row opened no editor");
    return editor;
}

void EditorTest::writePending(const plat::Array& list) {
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(messages::ListFiles::rewrite(pendingFile(), list));
}

std::optional<plat::Array> EditorTest::readPending() const {
    return messages::ListFiles::loadChangeable(pendingFile());
}

bool EditorTest::tap(QWidget* widget) {
    // Null is accepted, so callers can pass on the result of a lookup without checking it.
    if (!widget || !plat::input::tap(widget))
        return false;
    settle();
    return true;
}

bool EditorTest::typeInto(QWidget* input, const QString& text) {
    // typeText is given no target, so the tap has to put the focus on the input first.
    if (!tap(input))
        return false;
    const bool typed = plat::input::typeText(text);
    settle();
    return typed;
}

bool EditorTest::clearInto(QWidget* input, const QString& text) {
    if (!tap(input))
        return false;
    // Backspace is sent only if Ctrl+A went through. The text is typed in either case, but the
    // result is true only if both parts worked.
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
    // Leaving the picker brings the editor back on top, and settle completes that transition
    // before the caller looks at it.
    nav->popViewControllerAnimated(true);
    settle();
}

} // namespace editor_test
