#include "tests/unit/listscreen/ListScreenFixture.h"

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "screens/RecordCell.h"

#include <QDateTime>
#include <QFile>

#include <stdexcept>

namespace list_test {

RowTexts textsOf(const plat::TableViewCell* cell) {
    auto text = [cell](int tag) {
        auto* label = plat::viewWithTag<plat::Label>(const_cast<plat::TableViewCell*>(cell), tag);
        return label ? label->text() : QStringLiteral("<no label>");
    };
    if (!cell)
        return {"<no cell>", "<no cell>", "<no cell>"};
    return {text(RecordCell::kNameOrNumberTag), text(RecordCell::kDateTimeTag),
            text(RecordCell::kTextTag)};
}

void ListScreenTest::SetUp() {
    FreshContainer::SetUp();
    plat::Application::sharedApplication().resetForTesting();
    plat::ViewAnimation::setManualTiming(true);
    now = at("2027-03-28T09:30:20Z");
    plat::Clock::freeze(now);
    changes = ListChangedCounter::make();
}

void ListScreenTest::TearDown() {
    closeWindow();
    plat::ViewAnimation::finishAll();
    plat::ViewAnimation::setManualTiming(false);
    plat::Application::sharedApplication().resetForTesting();
    testing_support::processEvents();
    FreshContainer::TearDown();
}

void ListScreenTest::launch() {
    screen = std::make_shared<Velloro_SMSViewController>();
    show(plat::NavigationController::initWithRootViewController(screen));
}

void ListScreenTest::show(std::shared_ptr<plat::NavigationController> stack) {
    window = std::make_unique<plat::Window>();
    nav = std::move(stack);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    settle();
}

void ListScreenTest::closeWindow() {
    settle();
    nav.reset();
    screen.reset();
    window.reset();
    settle();
}

void ListScreenTest::settle() {
    testing_support::processEvents();
    plat::finishTransitions();
    plat::ViewAnimation::finishAll();
    testing_support::processEvents();
}

void ListScreenTest::writeFile(const QString& path, const plat::Array& list) {
    ASSERT_TRUE(messages::ListFiles::rewrite(path, list));
}

std::optional<plat::Array> ListScreenTest::readFile(const QString& path) const {
    return plat::PropertyList::readArrayFile(path);
}

QByteArray ListScreenTest::bytesOf(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

plat::TableView& ListScreenTest::table() {
    auto shown = std::dynamic_pointer_cast<plat::TableViewController>(top());
    plat::TableView* t = shown ? shown->tableView() : nullptr;
    if (!t)
        throw std::runtime_error("the screen on top has no table");
    return *t;
}

RowTexts ListScreenTest::row(int index) {
    table().scrollToRowAtIndexPath({0, index});
    settle();
    return textsOf(table().cellForRowAtIndexPath({0, index}));
}

QString ListScreenTest::title() const {
    return nav->navigationBar()->title();
}

namespace {

// The bar's button of an item, found among the bar's children.
QWidget* buttonOf(plat::NavigationBar* bar, const std::shared_ptr<plat::BarButtonItem>& item) {
    if (!bar || !item)
        return nullptr;
    for (plat::BarButton* button : bar->findChildren<plat::BarButton*>())
        if (button->item() == item && button->isVisible())
            return button;
    return nullptr;
}

} // namespace

QWidget* ListScreenTest::leftButton() const {
    return buttonOf(nav->navigationBar(), top()->navigationItem().leftBarButtonItem());
}

QWidget* ListScreenTest::rightButton() const {
    return buttonOf(nav->navigationBar(), top()->navigationItem().rightBarButtonItem());
}

bool ListScreenTest::tap(QWidget* widget) {
    if (!widget || !plat::input::tap(widget))
        return false;
    settle();
    return true;
}

bool ListScreenTest::tapRow(int index) {
    plat::TableView& t = table();
    t.scrollToRowAtIndexPath({0, index});
    settle();
    const QPoint centre =
        t.rectForRowAtIndexPath({0, index}).center() - QPoint(0, t.contentOffset());
    if (!plat::input::tap(t.viewport(), centre))
        return false;
    settle();
    return true;
}

bool ListScreenTest::swipeDelete(int index) {
    plat::TableView& t = table();
    t.scrollToRowAtIndexPath({0, index});
    settle();
    const QPoint centre =
        t.rectForRowAtIndexPath({0, index}).center() - QPoint(0, t.contentOffset());
    if (!plat::input::drag(t.viewport(), centre + QPoint(100, 0), centre - QPoint(60, 0)))
        return false;
    settle();
    plat::TableViewCell* cell = t.cellForRowAtIndexPath({0, index});
    if (!cell || !cell->deleteConfirmationButton())
        return false;
    return tap(cell->deleteConfirmationButton());
}

} // namespace list_test
