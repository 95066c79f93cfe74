/*
 * Runs the History screen in a window: the tests write the list files, show the screen from
 * interface XML, tap its controls, and then check the table, the files on disk and the count of
 * posts. A changed file reaches the screen only through a "sms list changed" post or a new load of
 * its view, so tests write first and post or show afterwards. The fixture and the navigation stack
 * both hold the screen, so a test that needs it gone must reset history and close the window.
 */
#include "tests/unit/listscreen/ListScreenFixture.h"

#include "messages/MessageRecord.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableViewCell.h"
#include "screens/History.h"
#include "screens/Velloro_SMSViewController.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace list_test;

namespace {

// A navigation stack whose root is a History screen, as an interface file that names the class
// would make it; and a History screen alone, to push.
const QByteArray kHistoryStack = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>HistoryStack</class>
 <widget class="NavigationController" name="historyStack">
  <widget class="History" name="historyScreen"/>
 </widget>
</ui>
)";
// Here the screen itself is the object at index 0, which load takes; in the stack's file that
// place belongs to the navigation controller.
const QByteArray kHistoryAlone = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>HistoryAlone</class>
 <widget class="History" name="historyScreen"/>
</ui>
)";

class HistoryScreen : public ListScreenTest {
protected:
    void SetUp() override {
        ListScreenTest::SetUp();
        // The interface files name the class by a string, so it is registered before any test
        // loads one.
        registerHistoryClass();
    }
    void TearDown() override {
        // The fixture's own hold on the screen goes first, so the base class does not tear down
        // around a screen kept alive from here.
        history.reset();
        ListScreenTest::TearDown();
    }
    // The first top-level object of an interface file of the test's own.
    template <class T> std::shared_ptr<T> load(const QString& name, const QByteArray& xml) {
        const QString path = files.filePath(name + ".ui");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(xml);
        // Closed before loading, since the loader opens the file by its path and must find the
        // buffered bytes written.
        file.close();
        // A null result can also come from the failed open above, so callers assert what they get
        // before using it.
        return plat::InterfaceLoader::loadFile(path, nullptr).object<T>(0);
    }
    // Loads the stack from its interface file and shows it.
    void launchHistory() {
        auto stack = load<plat::NavigationController>("HistoryStack", kHistoryStack);
        ASSERT_TRUE(stack) << log.lines().join('\n').toStdString();
        show(stack);
        // Loading gives only the stack, so the screen is taken from its top. The cast gives null
        // if the root was made as some other class.
        history = std::dynamic_pointer_cast<History>(top());
        ASSERT_TRUE(history) << "the stack's root is no History";
    }
    // This post is counted in changes->posts like any other, so a test that expects a delete to
    // post nothing must check the count before it calls this.
    void post() {
        plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
        settle();
    }
    // How many rows in view show their delete control, of how many rows in view.
    std::pair<int, int> deleteControlsShown() {
        // A cell may have no delete control or a hidden one, and both count as not shown. The
        // number of cells is returned too, so that 0 of 3 can be told from 0 of 0.
        int shown = 0;
        int cells = 0;
        for (plat::TableViewCell* cell : table().visibleCells()) {
            ++cells;
            QWidget* control = cell->deleteControl();
            if (control != nullptr && control->isVisible())
                ++shown;
        }
        return {shown, cells};
    }
    QString editButtonText() const {
        // Without a button the text is one no test expects, so a comparison fails with a readable
        // message and no null pointer is followed.
        auto* b = qobject_cast<QPushButton*>(rightButton());
        return b ? b->text() : QStringLiteral("<no edit button>");
    }

    QTemporaryDir files;
    std::shared_ptr<History> history;
};

// Only the middle record has a name, so one list shows both the name and the number that stands in
// for an empty one.
const plat::Array kThreeSent = {
    record("2027-03-01T08:05:00Z", "5552000", "", "sent 0"),
    record("2027-03-02T08:05:00Z", "5552001", "Dora", "sent 1"),
    record("2027-03-03T08:05:00Z", "5552002", "", "sent 2"),
};

TEST_F(HistoryScreen, ItShowsTheSentHistoryUnderItsTitleWithAnEditButtonAlone) {
    writeFile(historyFile(), kThreeSent);
    writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "5551000", "", "pending 0")});
    launchHistory();
    EXPECT_EQ(title(), "Sending List");
    EXPECT_EQ(history->navigationItem().leftBarButtonItem(), nullptr);
    auto edit = history->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->systemItem(), plat::UIBarButtonSystemItemEdit);
    EXPECT_EQ(editButtonText(), "Edit");
    EXPECT_FALSE(plat::Application::sharedApplication().hasKeepAliveHandler());
    EXPECT_FALSE(table().isEditing());

    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(0).nameOrNumber, "5552000") << "an empty name shows the number";
    EXPECT_EQ(row(1).nameOrNumber, "Dora");
    // U+202F, a narrow no-break space, stands between the time and AM; an ordinary space would not
    // compare equal.
    EXPECT_EQ(row(1).dateTime, "3/2/27 8:05" + QString(QChar(0x202F)) + "AM");
    EXPECT_EQ(row(2).text, "sent 2");
    plat::TableView& t = table();
    EXPECT_EQ(t.numberOfSections(), 1);
    // Rows are 60 high, so the third one begins at 2 * 60 = 120.
    EXPECT_EQ(t.rectForRowAtIndexPath({0, 2}), QRect(0, 120, t.viewport()->width(), 60));
    EXPECT_TRUE(history->canEditRowAtIndexPath(t, {0, 1}));
    EXPECT_FALSE(history->canMoveRowAtIndexPath(t, {0, 1}));
    plat::TableViewCell* cell = t.cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "cell");
    EXPECT_EQ(cell->selectedBackgroundView(), nullptr);
    EXPECT_EQ(history->dataFilePathInvelloroctler(), historyFile());
    // The same method on a list screen must name a different file, so the two screens do not show
    // the same list.
    EXPECT_NE(history->dataFilePathInvelloroctler(),
              Velloro_SMSViewController().dataFilePathInvelloroctler());
}

// The edit button switches editing mode whatever the table holds, and never changes its look.
TEST_F(HistoryScreen, TheEditButtonTogglesEditingModeWithOrWithoutRows) {
    enum class File { None, Empty, Rows };
    for (File f : {File::None, File::Empty, File::Rows}) {
        SCOPED_TRACE(int(f));
        // The result is ignored because there may be no file to remove. Each round starts without
        // one, so nothing from the round before decides what is shown.
        QFile::remove(historyFile());
        if (f == File::Empty)
            writeFile(historyFile(), {});
        if (f == File::Rows)
            writeFile(historyFile(), kThreeSent);
        launchHistory();
        EXPECT_EQ(rows(), f == File::Rows ? 3 : 0);
        EXPECT_EQ(deleteControlsShown().first, 0);
        // On, off and on again: leaving editing mode must not keep the button from entering it
        // once more.
        for (bool editing : {true, false, true}) {
            ASSERT_TRUE(tap(rightButton()));
            EXPECT_EQ(table().isEditing(), editing);
            EXPECT_EQ(editButtonText(), "Edit");
            if (f == File::Rows) {
                // With three rows the pair goes from (3, 3) to (0, 3) and back, so the rows stay
                // in view and only their controls come and go.
                EXPECT_EQ(deleteControlsShown(), std::make_pair(editing ? 3 : 0, 3));
            }
        }
        EXPECT_EQ(QFile::exists(historyFile()), f != File::None) << "no file is made";
        // Both holds on the screen are given up, so the next round starts with a new one that is
        // out of editing mode.
        history.reset();
        closeWindow();
    }
}

TEST_F(HistoryScreen, ADeleteInEditingModeStaysInEditingModeAndRewritesOnlyTheHistory) {
    writeFile(historyFile(), kThreeSent);
    writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "5551000", "", "pending 0")});
    // Bytes are kept and not values, so even a rewrite with equal content in another form would be
    // noticed.
    const QByteArray pending = bytesOf(pendingFile());
    launchHistory();
    ASSERT_TRUE(tap(rightButton()));
    ASSERT_TRUE(table().isEditing());

    // In editing mode: the row's delete control, then its Delete button.
    plat::TableViewCell* cell = table().cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell && cell->deleteControl());
    ASSERT_TRUE(tap(cell->deleteControl()));
    // Looked up again after the tap, so the test does not rest on a pointer from before the table
    // changed.
    cell = table().cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell && cell->deleteConfirmationButton());
    ASSERT_TRUE(tap(cell->deleteConfirmationButton()));

    EXPECT_TRUE(table().isEditing());
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(row(1).text, "sent 2");
    const auto file = readFile(historyFile());
    ASSERT_TRUE(file);
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as the
    // end of a macro argument.
    EXPECT_EQ(*file, (plat::Array{kThreeSent[0], kThreeSent[2]}));
    EXPECT_EQ(bytesOf(pendingFile()), pending);
    EXPECT_EQ(changes->posts, 0);
}

TEST_F(HistoryScreen, DeletingTheOnlyRowLeavesAFileHoldingAnEmptyArray) {
    writeFile(historyFile(), {kThreeSent[0]});
    launchHistory();
    ASSERT_TRUE(swipeDelete(0));
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(table().isEditing()) << "a swipe-delete does not enter editing mode";
    const auto file = readFile(historyFile());
    // A missing or unreadable file stops the test here, so the next line tells an empty list from
    // no list.
    ASSERT_TRUE(file) << "the file no longer holds an array";
    EXPECT_TRUE(file->empty());
}

TEST_F(HistoryScreen, APostReloadsTheHistoryWithoutEndingEditingMode) {
    writeFile(historyFile(), {kThreeSent[0]});
    launchHistory();
    ASSERT_TRUE(tap(rightButton()));
    // The list grows from one record to three while editing is on, so two of the rows are made in
    // editing mode and must show their controls from the start.
    writeFile(historyFile(), kThreeSent);
    post();
    EXPECT_TRUE(table().isEditing());
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(2).text, "sent 2");
    EXPECT_EQ(deleteControlsShown(), std::make_pair(3, 3))
        << "the reloaded rows show their delete controls";
}

TEST_F(HistoryScreen, ATapSelectsTheRowAndOpensNothing) {
    writeFile(historyFile(), kThreeSent);
    const QByteArray before = bytesOf(historyFile());
    launchHistory();
    ASSERT_TRUE(tapRow(1));
    EXPECT_EQ(top(), history);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Asserted first because the next line reads the row out of the index path, which must exist.
    ASSERT_TRUE(table().indexPathForSelectedRow());
    EXPECT_EQ(table().indexPathForSelectedRow()->row, 1);
    EXPECT_EQ(bytesOf(historyFile()), before);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(changes->posts, 0);
}

TEST_F(HistoryScreen, TheScreenAnswersPortraitAlone) {
    launchHistory();
    for (int o :
         {plat::UIInterfaceOrientationPortraitUpsideDown, plat::UIInterfaceOrientationLandscapeLeft,
          plat::UIInterfaceOrientationLandscapeRight})
        EXPECT_FALSE(history->shouldAutorotateToInterfaceOrientation(o)) << o;
    EXPECT_TRUE(
        history->shouldAutorotateToInterfaceOrientation(plat::UIInterfaceOrientationPortrait));
}

// Covered and unloaded by a memory warning, the screen lets go of its list; a post meanwhile
// reaches nothing released and loads nothing; shown again, it reads the file afresh, with a
// new edit button.
TEST_F(HistoryScreen, APostWhileUnloadedDoesNothingAndTheNextLoadReadsTheFile) {
    writeFile(historyFile(), kThreeSent);
    launchHistory();
    ASSERT_TRUE(tap(rightButton()));
    // Weak on purpose: a shared pointer would keep the old button alive, and the check that it has
    // expired could not succeed.
    const std::weak_ptr<plat::BarButtonItem> oldEdit =
        history->navigationItem().rightBarButtonItem();
    // A plain controller on top takes the screen out of view, so the memory warning can unload its
    // view.
    nav->pushViewControllerAnimated(std::make_shared<plat::ViewController>(), false);
    settle();
    plat::Application::sharedApplication().didReceiveMemoryWarning();
    settle();
    ASSERT_FALSE(history->isViewLoaded());
    EXPECT_EQ(History::shownList(), nullptr);

    // Written while the view is unloaded, with one record in place of three, so that the row count
    // after the return shows whether the file was read again.
    writeFile(historyFile(), {kThreeSent[2]});
    post();
    EXPECT_FALSE(history->isViewLoaded()) << "a post while unloaded loaded the view";
    EXPECT_EQ(History::shownList(), nullptr);
    history->toggleEdit(); // no table to switch, and none is made
    EXPECT_FALSE(history->isViewLoaded());

    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(history->isViewLoaded());
    EXPECT_FALSE(table().isEditing()) << "a new table starts out of editing mode";
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(0).text, "sent 2");
    EXPECT_TRUE(oldEdit.expired()) << "the new edit button took the old one's place";
    ASSERT_TRUE(tap(rightButton()));
    EXPECT_TRUE(table().isEditing());
}

// Once the screen is gone, nothing reaches it: not a post, not its old edit button.
TEST_F(HistoryScreen, NothingReachesTheScreenOnceItIsGone) {
    writeFile(historyFile(), kThreeSent);
    launchHistory();
    ASSERT_EQ(rows(), 3);
    // Held on purpose, so that the button outlives its screen and can be triggered once the screen
    // is gone. The screen itself is only watched through a weak pointer, which does not keep it
    // alive.
    const auto edit = history->navigationItem().rightBarButtonItem();
    const std::weak_ptr<History> watch = history;
    history.reset();
    closeWindow();
    // Checked only after both the reset and the closed window, since the stack in the window holds
    // the screen as well.
    ASSERT_TRUE(watch.expired()) << "something still holds the History screen";
    EXPECT_FALSE(plat::NotificationCenter::defaultCenter()
                     .selectorsObserving("sms list changed")
                     .contains("reloadData"));
    writeFile(historyFile(), {});
    post();
    edit->trigger();
    settle();
    EXPECT_EQ(readFile(historyFile())->size(), 0u);
    // The one post is the test's own; triggering the old button has added none.
    EXPECT_EQ(changes->posts, 1);
}

// Rows the shown list does not hold (a table not yet reloaded): no crash, nothing changes.
TEST_F(HistoryScreen, RowsPastTheShownListChangeNothing) {
    writeFile(historyFile(), kThreeSent);
    const QByteArray before = bytesOf(historyFile());
    launchHistory();
    plat::TableView& t = table();
    // The list holds rows 0 to 2, so 3 is the first past its end and -1 lies before its start. The
    // third call names a row that exists but with the insert style, so it is the style that must
    // stop it.
    history->commitEditingStyle(t, plat::UITableViewCellEditingStyleDelete, {0, 3});
    history->commitEditingStyle(t, plat::UITableViewCellEditingStyleDelete, {0, -1});
    history->commitEditingStyle(t, plat::UITableViewCellEditingStyleInsert, {0, 0});
    settle();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(bytesOf(historyFile()), before);
    // Asked of the screen directly, because the table would not ask for a row it does not have.
    // The answer is a cell with empty labels and not null.
    plat::TableViewCell* cell = history->cellForRowAtIndexPath(t, {0, 7});
    ASSERT_TRUE(cell);
    EXPECT_EQ(textsOf(cell), (RowTexts{"", "", ""}));
    // A cell with a parent is deleted along with it under Qt's ownership rules; one without
    // belongs to the test.
    if (!cell->parent())
        delete cell;
}

// The row at the screen's width: the date whole at the right, the name beside it and the text
// below giving way to it; in editing mode the same, to the right of the delete control.
TEST_F(HistoryScreen, TheRowKeepsItsDateWholeInAndOutOfEditingMode) {
    // Both name and text are too long for the row, the text with 4 * 51 = 204 characters, so they
    // must give way. The date has two digits in each of its parts and so needs much room itself.
    writeFile(historyFile(),
              {record("2027-12-28T22:45:00Z", "5552000", "Maximilian Alexander Bartholomew-Smith",
                      QString("A message far longer than one row could ever show. ").repeated(4))});
    launchHistory();
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        if (editing) {
            ASSERT_TRUE(tap(rightButton()));
        }
        plat::TableViewCell* cell = table().cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(cell);
        auto* name = plat::viewWithTag<plat::Label>(cell, 1);
        auto* date = plat::viewWithTag<plat::Label>(cell, 2);
        auto* text = plat::viewWithTag<plat::Label>(cell, 3);
        ASSERT_TRUE(name != nullptr && date != nullptr && text != nullptr);
        EXPECT_EQ(cell->width(), table().viewport()->width());
        EXPECT_EQ(date->text(), "12/28/27 10:45" + QString(QChar(0x202F)) + "PM");
        EXPECT_GE(date->width(), date->sizeHint().width()) << "the date is cut";
        // QRect::right() is the last column inside the rectangle, x + width - 1, so a label that
        // reaches the cell's edge ends at width - 1.
        EXPECT_LE(date->geometry().right(), cell->width() - 1);
        EXPECT_LT(name->geometry().right(), date->geometry().left());
        EXPECT_LT(name->geometry().bottom(), text->geometry().top());
        EXPECT_LE(text->geometry().right(), cell->width() - 1);
        // In editing mode the labels must start past the strip kept for the delete control;
        // otherwise they may start at the cell's edge.
        const int left = editing ? plat::TableViewCell::editingIndent : 0;
        EXPECT_GE(name->x(), left);
        EXPECT_GE(text->x(), left);
        EXPECT_GT(name->width(), 100) << "the name keeps room to show";
    }
}

// The delete posts nothing: the list screen beneath, in history mode, keeps the deleted record
// until its own next reload.
TEST_F(HistoryScreen, ADeleteLeavesTheListScreenBeneathAsItWasUntilItsNextReload) {
    writeFile(historyFile(), kThreeSent);
    launch();
    // The left button switches the list screen to history mode, so both screens now stand on the
    // same file.
    ASSERT_TRUE(tap(leftButton()));
    ASSERT_EQ(rows(), 3);
    history = load<History>("HistoryAlone", kHistoryAlone);
    ASSERT_TRUE(history);
    nav->pushViewControllerAnimated(history, false);
    settle();
    ASSERT_EQ(top(), history);
    // The delete goes to the pushed screen and the shared file; the list screen beneath still
    // holds the three records it read before.
    ASSERT_TRUE(swipeDelete(0));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(changes->posts, 0);

    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_EQ(top(), screen);
    // From here rows() and row() speak of the list screen again: three rows although the file has
    // two, until the post below makes it read the file.
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(row(0).text, "sent 0");
    post();
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(row(0).text, "sent 1");
}

} // namespace
