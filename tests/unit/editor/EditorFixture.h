#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screens/Velloro_SMSViewController.h"
#include "screens/addSMSVc.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenTestHelpers.h"
#include "tests/support/ValuePrinter.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}

namespace editor_test {

using testing_support::at;
using testing_support::filled;
using testing_support::ListChangedCounter;
using testing_support::record;

// A fresh container and application, a window with a navigation stack whose root is the list
// screen, the clock frozen at `now`, animations moved only by the test.
class EditorTest : public testing_support::FreshContainer {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes a new editor in add mode and lets its view load.
    std::shared_ptr<addSMSVc> openAddEditor();
    // Opens the editor in show mode as the user does: `list` becomes the file of the list
    // screen's mode (the sent history when fromHistory, else the pending list), the list screen
    // shows it, and a tap on row `row` opens the editor. giveRecord false: an editor given only
    // the row's texts and index, as a caller that hands over no record would (the list screen
    // always hands it over); it is pushed straight away.
    std::shared_ptr<addSMSVc> openShowEditor(const plat::Array& list, int row,
                                             bool fromHistory = false, bool giveRecord = true);
    void push(const std::shared_ptr<plat::ViewController>& screen);
    // Lets queued taps, slides and animations finish.
    void settle();

    // The pending list file, written and read as the application does.
    void writePending(const plat::Array& list);
    std::optional<plat::Array> readPending() const;

    // Taps as the user does; false when the widget cannot take it.
    bool tap(QWidget* widget);
    // Taps into an input and types text into it.
    bool typeInto(QWidget* input, const QString& text);
    // Taps into an input, deletes all its text as the user would, then types text.
    bool clearInto(QWidget* input, const QString& text);

    std::shared_ptr<plat::ViewController> top() const { return nav->topViewController(); }

    // Turns the open send-time picker to a local time and reports it to the editor.
    void pickTime(addSMSVc& editor, const plat::Date& when);

    plat::Date now;
    std::unique_ptr<plat::Window> window;
    std::shared_ptr<plat::ViewController> root; // the list screen
    std::shared_ptr<Velloro_SMSViewController> listScreen;
    std::shared_ptr<plat::NavigationController> nav;
    std::shared_ptr<ListChangedCounter> changes;
    plat::LogCapture log;
};

} // namespace editor_test
