#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/ScreenTestHelpers.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace faults_test {

using testing_support::filled;
using testing_support::ListChangedCounter;

// A window showing a navigation stack, driven as the user drives it. Animations move only when
// settle() finishes them.
class ScreenHarness {
public:
    explicit ScreenHarness(std::shared_ptr<plat::ViewController> root);
    ~ScreenHarness();

    void settle();
    void push(const std::shared_ptr<plat::ViewController>& screen);
    std::shared_ptr<plat::ViewController> top() const { return nav->topViewController(); }
    // The table of the screen on top, or null.
    plat::TableView* table() const;

    bool tap(QWidget* widget);
    bool typeInto(QWidget* input, const QString& text);
    // Scrolls the row into view and taps it.
    bool tapRow(int row);
    // Swipes across the row and taps its Delete.
    bool swipeDelete(int row);

    std::unique_ptr<plat::Window> window;
    std::shared_ptr<plat::NavigationController> nav;

private:
    // The row's centre in the table's viewport, scrolled into view first; none without a table.
    std::optional<QPoint> rowCentre(int row);
};

} // namespace faults_test
