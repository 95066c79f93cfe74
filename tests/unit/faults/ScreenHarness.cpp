/*
 * Shows a screen inside a navigation stack in a real window and turns taps, typing and swipes into
 * synthetic input. Each successful action ends in settle(), so a test sees the state after
 * transitions and animations, not one midway. Row actions go through rowCentre(), which scrolls
 * first and gives viewport coordinates. Animation timing is switched to manual for as long as the
 * harness lives.
 */
#include "ScreenHarness.h"

#include "messages/ListFiles.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Transition.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "platform/ui/table/TableViewController.h"

#include "tests/support/Fixtures.h"

namespace faults_test {

ScreenHarness::ScreenHarness(std::shared_ptr<plat::ViewController> root) {
    // Manual timing comes before the window, so that showing the first screen starts no animation
    // on the clock.
    plat::ViewAnimation::setManualTiming(true);
    window = std::make_unique<plat::Window>();
    nav = plat::NavigationController::initWithRootViewController(std::move(root));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    settle();
}

ScreenHarness::~ScreenHarness() {
    settle();
    nav.reset();
    window.reset();
    // Animations begun while the window was torn down are ended before timing goes back to normal.
    plat::ViewAnimation::finishAll();
    plat::ViewAnimation::setManualTiming(false);
    testing_support::processEvents();
}

void ScreenHarness::settle() {
    // Queued events run first because they can start transitions, and again at the end for
    // whatever the finished ones have queued.
    testing_support::processEvents();
    plat::finishTransitions();
    plat::ViewAnimation::finishAll();
    testing_support::processEvents();
}

void ScreenHarness::push(const std::shared_ptr<plat::ViewController>& screen) {
    nav->pushViewControllerAnimated(screen, true);
    settle();
}

plat::TableView* ScreenHarness::table() const {
    auto shown = std::dynamic_pointer_cast<plat::TableViewController>(top());
    return shown ? shown->tableView() : nullptr;
}

bool ScreenHarness::tap(QWidget* widget) {
    if (!widget || !plat::input::tap(widget))
        return false;
    settle();
    return true;
}

bool ScreenHarness::typeInto(QWidget* input, const QString& text) {
    if (!tap(input))
        return false;
    // typeText() names no widget, so the tap before it has to choose the input.
    const bool typed = plat::input::typeText(text);
    settle();
    return typed;
}

std::optional<QPoint> ScreenHarness::rowCentre(int row) {
    plat::TableView* t = table();
    if (!t)
        return std::nullopt;
    t->scrollToRowAtIndexPath({0, row});
    settle();
    // The row's rectangle is in content coordinates: a centre at 4420 with the content scrolled by
    // 4000 lies at 420 in the viewport.
    return t->rectForRowAtIndexPath({0, row}).center() - QPoint(0, t->contentOffset());
}

bool ScreenHarness::tapRow(int row) {
    const auto centre = rowCentre(row);
    if (!centre || !plat::input::tap(table()->viewport(), *centre))
        return false;
    settle();
    return true;
}

bool ScreenHarness::swipeDelete(int row) {
    const auto centre = rowCentre(row);
    // The drag runs 160 pixels leftwards at constant height, from 100 right of the centre to 60
    // left of it.
    if (!centre ||
        !plat::input::drag(table()->viewport(), *centre + QPoint(100, 0), *centre - QPoint(60, 0)))
        return false;
    settle();
    plat::TableViewCell* cell = table()->cellForRowAtIndexPath({0, row});
    if (!cell || !cell->deleteConfirmationButton())
        return false;
    // True means that Delete was tapped, not that the record is gone; callers check the file for
    // that.
    return tap(cell->deleteConfirmationButton());
}

} // namespace faults_test
