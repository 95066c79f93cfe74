#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/table/TableView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace faults_test {

// An outlet that must be filled, as a reference (a test fails, rather than crashes, without it).
template <class W> W& filled(const QPointer<W>& outlet) {
    W* widget = outlet.data();
    if (!widget)
        throw std::runtime_error("an outlet the test needs is not filled");
    return *widget;
}

// Counts the posts of "sms list changed" while it lives.
class ListChangedCounter : public plat::Object {
public:
    static std::shared_ptr<ListChangedCounter> make();
    int posts = 0;
    void heard() { ++posts; }
};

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
};

} // namespace faults_test
