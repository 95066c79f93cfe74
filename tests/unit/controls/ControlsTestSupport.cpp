/*
 * Makes the window for control tests and handles pending events, so showing and activating are
 * processed before a test gets it.
 */
#include "ControlsTestSupport.h"

#include "tests/support/Fixtures.h"

#include <QApplication>

namespace controls_test {

std::unique_ptr<QWidget> makeWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(320, 480);
    window->show();
    window->activateWindow();
    testing_support::processEvents();
    return window;
}

} // namespace controls_test
