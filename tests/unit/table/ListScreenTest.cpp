#include "tests/unit/controls/TestResources.h"

#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/automation/PlatformClasses.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/automation/Runner.h"
#include "platform/ui/automation/ScriptParser.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "platform/ui/table/TableViewController.h"
#include "tests/support/Fixtures.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A row file as the list screens have it: the cell first, with its reuse identifier and three
// labels found by tag.
const QByteArray kRowCell = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>rowcell</class>
 <widget class="TableViewCell" name="cell">
  <property name="geometry"><rect><x>0</x><y>0</y><width>320</width><height>60</height></rect></property>
  <property name="reuseIdentifier"><string>cell</string></property>
  <widget class="Label" name="first"><property name="tag" stdset="0"><number>1</number></property>
   <property name="geometry"><rect><x>10</x><y>6</y><width>200</width><height>22</height></rect></property></widget>
  <widget class="Label" name="second"><property name="tag" stdset="0"><number>2</number></property>
   <property name="geometry"><rect><x>10</x><y>30</y><width>200</width><height>22</height></rect></property></widget>
 </widget>
</ui>
)";

// A list screen on the platform's table view controller, with every answer its own.
class ListScreen : public plat::TableViewController {
public:
    QStringList texts;
    QStringList log;
    int cellsLoaded = 0;

    int numberOfRowsInSection(plat::TableView&, int) override { return int(texts.size()); }
    double heightForRowAtIndexPath(plat::TableView&, const plat::IndexPath&) override {
        return 60.0;
    }
    plat::TableViewCell* cellForRowAtIndexPath(plat::TableView& table,
                                               const plat::IndexPath& ip) override {
        auto* cell = table.dequeueReusableCellWithIdentifier("cell");
        if (!cell) {
            auto objects = plat::loadNibNamed("rowcell", this);
            cell = objects.take<plat::TableViewCell>(0);
            if (!cell)
                return nullptr;
            cell->setSelectedBackgroundView(nullptr);
            ++cellsLoaded;
        }
        if (auto* first = plat::viewWithTag<plat::Label>(cell, 1))
            first->setText(texts.at(ip.row));
        if (auto* second = plat::viewWithTag<plat::Label>(cell, 2))
            second->setText(QStringLiteral("#%1").arg(ip.row));
        return cell;
    }
    bool canEditRowAtIndexPath(plat::TableView&, const plat::IndexPath&) override { return true; }
    void commitEditingStyle(plat::TableView&, plat::TableViewCellEditingStyle style,
                            const plat::IndexPath& ip) override {
        log << QStringLiteral("commit %1 %2").arg(int(style)).arg(ip.row);
        if (style == plat::UITableViewCellEditingStyleDelete)
            texts.removeAt(ip.row);
        tableView()->reloadData();
    }
    void didSelectRowAtIndexPath(plat::TableView&, const plat::IndexPath& ip) override {
        log << QStringLiteral("select %1").arg(ip.row);
    }
};

QString firstText(plat::TableViewCell* cell) {
    auto* label = cell ? plat::viewWithTag<plat::Label>(cell, 1) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

class ListScreenTest : public testing_support::FreshContainer {
protected:
    void SetUp() override {
        FreshContainer::SetUp();
        plat::Application::sharedApplication().resetForTesting();
        plat::registerPlatformClasses();
        resources.addInterface("rowcell", kRowCell);
        screen = std::make_shared<ListScreen>();
        screen->texts = QStringList{"Ann", "Bob", "Cy", "Di", "Ed"};
        nav = plat::NavigationController::initWithRootViewController(screen);
        window = std::make_unique<plat::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        settle();
    }
    void TearDown() override {
        settle();
        window.reset();
        nav.reset();
        screen.reset();
        plat::Application::sharedApplication().resetForTesting();
        FreshContainer::TearDown();
    }
    static void settle() {
        plat::finishTransitions();
        plat::ViewAnimation::finishAll();
        testing_support::processEvents();
    }
    plat::TableView* table() { return screen->tableView(); }

    TestResources resources;
    std::shared_ptr<ListScreen> screen;
    std::shared_ptr<plat::NavigationController> nav;
    std::unique_ptr<plat::Window> window;
};

TEST_F(ListScreenTest, TheScreensViewIsItsTableAndItAnswersForIt) {
    plat::TableView* t = table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(screen->view(), t);
    EXPECT_EQ(t->dataSource().get(), static_cast<plat::TableViewDataSource*>(screen.get()));
    EXPECT_EQ(t->delegate().get(), static_cast<plat::TableViewDelegate*>(screen.get()));
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->totalNumberOfRows(), 5);
    // The table does not keep its screen alive.
    std::weak_ptr<ListScreen> watch = screen;
    EXPECT_EQ(watch.use_count(), 2); // the test and the navigation stack
}

TEST_F(ListScreenTest, CellsComeFromTheRowFileWithTheirTagsAndReuseIdentifier) {
    plat::TableViewCell* first = table()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->reuseIdentifier(), "cell");
    EXPECT_EQ(firstText(first), "Ann");
    EXPECT_EQ(firstText(table()->cellForRowAtIndexPath({0, 4})), "Ed");
    EXPECT_EQ(screen->cellsLoaded, 5);

    screen->texts.clear();
    for (int i = 0; i < 1000; ++i)
        screen->texts << QStringLiteral("person %1").arg(i);
    table()->reloadData();
    for (int y = 0; y <= table()->contentHeight(); y += 45)
        table()->setContentOffset(y);
    EXPECT_LE(screen->cellsLoaded, 416 / 60 + 3); // the row file is loaded only to make cells
    EXPECT_EQ(firstText(table()->cellForRowAtIndexPath({0, 999})), "person 999");
}

TEST_F(ListScreenTest, TheSelectionIsClearedWhenTheScreenShowsAgain) {
    ASSERT_TRUE(plat::input::tap(table()->viewport(), QPoint(100, 90)));
    EXPECT_EQ(screen->log, QStringList{"select 1"});
    ASSERT_TRUE(table()->indexPathForSelectedRow());
    nav->pushViewControllerAnimated(std::make_shared<plat::ViewController>(), true);
    settle();
    nav->popViewControllerAnimated(true);
    settle();
    EXPECT_FALSE(table()->indexPathForSelectedRow());
}

struct Played {
    int status = -1;
    QString output;
};

Played play(const QString& text) {
    Played played;
    plat::automation::Runner runner(plat::automation::parseScript(text));
    runner.setPrinter([&](const QString& line) { played.output += line + "\n"; });
    QEventLoop loop;
    QObject::connect(&runner, &plat::automation::Runner::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    runner.start();
    if (!runner.isFinished())
        loop.exec();
    played.status = runner.exitStatus();
    return played;
}

TEST_F(ListScreenTest, TableVerbsSelectSwipeDeleteAndCountRows) {
    const Played p = play(R"(expect-rows 5
select-row 2
swipe-delete 1
expect-rows 4
swipe-delete 3
expect-rows 3
)");
    EXPECT_EQ(p.status, 0) << p.output.toStdString();
    EXPECT_EQ(screen->log, (QStringList{"select 2", "commit 1 1", "commit 1 3"}));
    EXPECT_EQ(screen->texts, (QStringList{"Ann", "Cy", "Di"}));
}

TEST_F(ListScreenTest, SelectRowScrollsTheRowIntoViewFirst) {
    for (int i = 0; i < 40; ++i)
        screen->texts << QStringLiteral("more %1").arg(i);
    table()->reloadData();
    const Played p = play("select-row 44\nswipe-delete 30\nexpect-rows 44\n");
    EXPECT_EQ(p.status, 0) << p.output.toStdString();
    EXPECT_EQ(screen->log, (QStringList{"select 44", "commit 1 30"}));
}

TEST_F(ListScreenTest, TableVerbsThatDoNotHoldFail) {
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"expect-rows 4", "the table has 5 rows, not 4"},
        {"select-row 5", "there is no row 5"},
        {"swipe-delete -1", "is not a row number"},
        {"expect-rows many", "is not a count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Played p = play(QString::fromUtf8(c.script));
        EXPECT_EQ(p.status, 1);
        EXPECT_TRUE(p.output.contains(QString::fromUtf8(c.reason))) << p.output.toStdString();
    }
    EXPECT_TRUE(screen->log.isEmpty());
}

TEST_F(ListScreenTest, NoTableOnTheScreenIsAFailure) {
    nav->pushViewControllerAnimated(std::make_shared<plat::ViewController>(), false);
    settle();
    const Played p = play("expect-rows 0\n");
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(p.output.contains("no table on the screen")) << p.output.toStdString();
}

} // namespace
