#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewController.h"
#include "screens/Velloro_SMSViewController.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScreenTestHelpers.h"
#include "tests/support/ValuePrinter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <ostream>

namespace list_test {

using testing_support::at;
using testing_support::ListChangedCounter;
using testing_support::record;

// The texts of a row's three labels (tags 1, 2, 3).
struct RowTexts {
    QString nameOrNumber;
    QString dateTime;
    QString text;
    friend bool operator==(const RowTexts&, const RowTexts&) = default;
    friend std::ostream& operator<<(std::ostream& os, const RowTexts& r) {
        return os << '{' << r.nameOrNumber.toStdString() << " | " << r.dateTime.toStdString()
                  << " | " << r.text.toStdString() << '}';
    }
};
RowTexts textsOf(const plat::TableViewCell* cell);

// A fresh container and application, the clock frozen, and a list file helper. A test writes
// the files it needs, then launches: a window shows a navigation stack whose root is the list
// screen, as the main interface file makes it. The table and the bar buttons are those of the
// screen on top.
class ListScreenTest : public testing_support::FreshContainer {
protected:
    void SetUp() override;
    void TearDown() override;

    // The list screen as the root of a navigation stack in a window.
    void launch();
    // A navigation stack in a window (made by the test, or by an interface file).
    void show(std::shared_ptr<plat::NavigationController> stack);
    // Lets the window and the stack go.
    void closeWindow();
    // Lets taps, slides and animations finish.
    void settle();

    void writeFile(const QString& path, const plat::Array& list);
    std::optional<plat::Array> readFile(const QString& path) const;
    QByteArray bytesOf(const QString& path) const;

    plat::TableView& table();
    int rows() { return table().numberOfRowsInSection(0); }
    // The row's labels; the table is scrolled to the row first.
    RowTexts row(int index);
    QString title() const;
    QWidget* leftButton() const;
    QWidget* rightButton() const;
    // As the user does; false when the widget or row cannot take it.
    bool tap(QWidget* widget);
    bool tapRow(int index);
    bool swipeDelete(int index);
    std::shared_ptr<plat::ViewController> top() const { return nav->topViewController(); }

    plat::Date now;
    std::unique_ptr<plat::Window> window;
    std::shared_ptr<Velloro_SMSViewController> screen;
    std::shared_ptr<plat::NavigationController> nav;
    std::shared_ptr<ListChangedCounter> changes;
    plat::LogCapture log;
};

} // namespace list_test
