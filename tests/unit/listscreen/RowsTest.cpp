#include "tests/unit/listscreen/ListScreenFixture.h"

#include "messages/MessageRecord.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableViewCell.h"
#include "screens/RecordCell.h"
#include "screens/addSMSVc.h"

using namespace list_test;

namespace {

const QString kNarrowSpace = QString(QChar(0x202F)); // CLDR's space before AM/PM

using Rows = ListScreenTest;

// What a row shows of a record, in en_US and UTC: the name, else the number; the short date
// and the short time; the text as stored.
TEST_F(Rows, EachRowShowsItsRecordsNameOrNumberDateAndText) {
    struct Case {
        plat::Value record;
        RowTexts shown;
    };
    const Case cases[] = {
        {record("2027-04-01T08:05:00Z", "5551234", "Anna Bell", "See you"),
         {"Anna Bell", "4/1/27 8:05" + kNarrowSpace + "AM", "See you"}},
        {record("2026-12-31T21:00:00Z", "+49 30 1234", "", "Happy new year"),
         {"+49 30 1234", "12/31/26 9:00" + kNarrowSpace + "PM", "Happy new year"}},
        {record("2027-01-01T00:00:00Z", "5550000", "", ""),
         {"5550000", "1/1/27 12:00" + kNarrowSpace + "AM", ""}},
        {record("2027-06-15T13:45:00Z", "5551111", QString::fromUtf8("Zoë"),
                QString::fromUtf8("<b>&amp;</b> ünïcode 😀")),
         {QString::fromUtf8("Zoë"), "6/15/27 1:45" + kNarrowSpace + "PM",
          QString::fromUtf8("<b>&amp;</b> ünïcode 😀")}},
    };
    plat::Array list;
    for (const Case& c : cases)
        list.push_back(c.record);
    writeFile(pendingFile(), list);
    launch();
    ASSERT_EQ(rows(), int(std::size(cases)));
    for (int r = 0; r < rows(); ++r)
        EXPECT_EQ(row(r), cases[r].shown) << "row " << r;
}

TEST_F(Rows, RowsAreSixtyPointsHighInOneSectionEditableButNotMovable) {
    writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "1", "", "a"),
                              record("2027-04-01T08:05:00Z", "2", "", "b"),
                              record("2027-04-01T08:05:00Z", "3", "", "c")});
    launch();
    plat::TableView& t = table();
    EXPECT_EQ(t.numberOfSections(), 1);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(t.rectForRowAtIndexPath({0, r}), QRect(0, 60 * r, t.viewport()->width(), 60));
    EXPECT_TRUE(screen->canEditRowAtIndexPath(t, {0, 2}));
    EXPECT_FALSE(screen->canMoveRowAtIndexPath(t, {0, 2}));
    EXPECT_FALSE(t.isEditing()) << "the list screen never enters editing mode";
}

TEST_F(Rows, CellsComeFromTheRowFileWithoutASelectedBackground) {
    writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "5551234", "", "x")});
    launch();
    plat::TableViewCell* cell = table().cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "cell");
    EXPECT_EQ(cell->selectedBackgroundView(), nullptr);
    EXPECT_EQ(cell->objectName(), "cell") << "the cell is the row file's first object";
    EXPECT_FALSE(log.lines().join('\n').contains("error:")) << log.lines().join('\n').toStdString();
}

// Only the rows in view, plus a few, ever have cells; a reused cell shows its new row's texts.
TEST_F(Rows, TenThousandRecordsUseOnlyTheCellsInView) {
    plat::Array list;
    list.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        list.push_back(messages::makeRecord(now.addingTimeInterval(60.0 * i),
                                            QString::number(5550000 + i),
                                            i % 2 ? QStringLiteral("Name %1").arg(i) : QString(),
                                            QStringLiteral("text %1").arg(i)));
    writeFile(pendingFile(), list);
    launch();
    plat::TableView& t = table();
    ASSERT_EQ(rows(), 10000);
    const int inView = t.viewport()->height() / 60 + 2; // rows cut at both edges
    for (int y = 0; y <= t.contentHeight(); y += 233) {
        t.setContentOffset(y);
        ASSERT_LE(int(t.visibleCells().size()), inView) << "at " << y;
    }
    t.setContentOffset(t.contentHeight());
    settle();
    EXPECT_LE(t.cellsEverAdopted(), inView + 2);
    EXPECT_LE(t.cellCount(), inView + 2);
    for (const plat::IndexPath& ip : t.indexPathsForVisibleRows()) {
        const RowTexts shown = textsOf(t.cellForRowAtIndexPath(ip));
        EXPECT_EQ(shown.text, QStringLiteral("text %1").arg(ip.row));
        EXPECT_EQ(shown.nameOrNumber, ip.row % 2 ? QStringLiteral("Name %1").arg(ip.row)
                                                 : QString::number(5550000 + ip.row));
    }
    EXPECT_EQ(t.indexPathsForVisibleRows().back().row, 9999);
}

// A tap opens the editor in show mode on the row's record with the row's index, in both
// modes; the whole shown list goes to the log first.
TEST_F(Rows, ATapOpensTheEditorInShowModeWithTheRowsTextsAndIndex) {
    const plat::Array pending = {
        record("2027-04-01T08:05:00Z", "5551234", "", "first"),
        record("2026-12-31T10:00:00Z", "5552345", "Bob", ""),
        record("2027-01-01T10:00:00Z", "5553456", "", QString::fromUtf8("😀 ok")),
    };
    const plat::Array history = {
        record("2027-03-01T08:05:00Z", "5559999", "", "sent 0"),
        record("2027-03-02T17:30:00Z", "5558888", "Carl", "sent 1"),
    };
    writeFile(pendingFile(), pending);
    writeFile(historyFile(), history);
    struct Case {
        bool history;
        int row;
        const char* numbers;
        QString contents;
        const char* countlbs;
        const char* datefields;
        QString timefields;
        const plat::Array* list;
    };
    const Case cases[] = {
        {false, 0, "5551234", "first", "5", "Thu Apr 1, 2027", "8:05" + kNarrowSpace + "AM",
         &pending},
        // The last days of December show their own calendar year, as do the first of January.
        {false, 1, "Bob", "", "0", "Thu Dec 31, 2026", "10:00" + kNarrowSpace + "AM", &pending},
        {false, 2, "5553456", QString::fromUtf8("😀 ok"), "5", "Fri Jan 1, 2027",
         "10:00" + kNarrowSpace + "AM", &pending},
        {true, 1, "Carl", "sent 1", "6", "Tue Mar 2, 2027", "5:30" + kNarrowSpace + "PM", &history},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        if (c.history != Velloro_SMSViewController::isHistoryMode()) {
            ASSERT_TRUE(tap(leftButton()));
        }
        log.clear();
        ASSERT_TRUE(tapRow(c.row));
        auto editor = std::dynamic_pointer_cast<addSMSVc>(top());
        ASSERT_TRUE(editor) << "no editor on top";
        EXPECT_FALSE(editor->ifCanEdit);
        EXPECT_EQ(editor->numbers, c.numbers);
        EXPECT_EQ(editor->contents, c.contents);
        EXPECT_EQ(editor->countlbs, c.countlbs);
        EXPECT_EQ(editor->recordNum, float(c.row));
        EXPECT_EQ(editor->datefields, c.datefields);
        EXPECT_EQ(editor->timefields, c.timefields);
        EXPECT_TRUE(log.contains("jjfsjfowejiofjoijfoj =" + plat::describe(*c.list)))
            << log.lines().join('\n').toStdString();
        nav->popViewControllerAnimated(true);
        settle();
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(Velloro_SMSViewController::isHistoryMode(), c.history);
    }
    EXPECT_EQ(changes->posts, 0);
}

// A record of another shape, written by something else, shows empty texts and stays in the
// file, as it was, through a delete of another row.
TEST_F(Rows, ARecordOfAnotherShapeShowsEmptyAndSurvivesADelete) {
    const plat::Value odd = plat::Array{plat::Value("no date"), plat::Value(42)};
    writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "5551234", "", "keep me"), odd,
                              record("2027-04-02T08:05:00Z", "5552345", "", "delete me")});
    launch();
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(1), (RowTexts{"", "", ""}));
    ASSERT_TRUE(tapRow(1));
    ASSERT_TRUE(std::dynamic_pointer_cast<addSMSVc>(top()));
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(swipeDelete(2));
    const auto file = readFile(pendingFile());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 2u);
    EXPECT_EQ(messages::recordString((*file)[0], messages::kText), "keep me");
    EXPECT_EQ((*file)[1], odd);
}

// The screen's keep-alive handler runs the sender over the two files.
TEST_F(Rows, TheKeepAliveHandlerSendsWhatIsDue) {
    writeFile(pendingFile(), {record("2027-03-28T09:30:00Z", "5551234", "", "due"),
                              record("2027-03-28T09:31:00Z", "5552345", "", "not yet")});
    launch();
    auto& app = plat::Application::sharedApplication();
    ASSERT_TRUE(app.hasKeepAliveHandler());
    app.runKeepAliveHandlerNow();
    const auto pending = readFile(pendingFile());
    const auto history = readFile(historyFile());
    ASSERT_TRUE(pending && history);
    ASSERT_EQ(pending->size(), 1u);
    EXPECT_EQ(messages::recordString((*pending)[0], messages::kText), "not yet");
    ASSERT_EQ(history->size(), 1u);
    EXPECT_EQ(messages::recordString((*history)[0], messages::kText), "due");
    ASSERT_EQ(app.presentedNotifications().size(), 1u);
    EXPECT_EQ(app.presentedNotifications()[0].alertBody, "A SMS is sent to: 5551234");
    // The shown list is the screen's own: the pass does not touch it.
    EXPECT_EQ(rows(), 2);
}

// Rows the shown list does not hold (a table not yet reloaded): no crash, no editor, no write.
TEST_F(Rows, RowsPastTheShownListChangeNothing) {
    writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "5551234", "", "only")});
    const QByteArray before = bytesOf(pendingFile());
    launch();
    plat::TableView& t = table();
    for (int r : {1, 5, -1}) {
        SCOPED_TRACE(r);
        screen->didSelectRowAtIndexPath(t, {0, r});
        settle();
        EXPECT_EQ(top(), screen) << "a stale row opened an editor";
        screen->commitEditingStyle(t, plat::UITableViewCellEditingStyleDelete, {0, r});
        settle();
        EXPECT_EQ(bytesOf(pendingFile()), before);
        plat::TableViewCell* cell = screen->cellForRowAtIndexPath(t, {0, r});
        ASSERT_TRUE(cell);
        EXPECT_EQ(textsOf(cell), (RowTexts{"", "", ""}));
        if (!cell->parent())
            delete cell;
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(row(0).text, "only");
    EXPECT_TRUE(log.lines().join('\n').contains("error: a tap on row 5"))
        << log.lines().join('\n').toStdString();
}

// Another editing style than delete only reloads the table.
TEST_F(Rows, AnInsertCommitOnlyReloads) {
    writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "5551234", "", "only")});
    const QByteArray before = bytesOf(pendingFile());
    launch();
    screen->commitEditingStyle(table(), plat::UITableViewCellEditingStyleInsert, {0, 0});
    settle();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(bytesOf(pendingFile()), before);
}

} // namespace

// A row shows each text on one line: a name or a text too long for its label ends with "…",
// a text of several lines runs on one with its breaks as spaces; the date stays whole. In
// either mode of the list screen, whose rows the history screen shares.
TEST_F(Rows, LongNamesAndTextsEndWithAnEllipsisOnOneLine) {
    const QString longName = "Maximiliane Alexandra von Hohenzollern-Sigmaringen";
    const QString lines = "Lunch tomorrow?\nBring the slides\r\nand the long report for Tuesday";
    const plat::Array list = {record("2027-04-01T08:05:00Z", "5551234", longName, lines),
                              record("2027-04-02T08:05:00Z", "5550000", "", "Short\ntwo")};
    writeFile(pendingFile(), list);
    writeFile(historyFile(), list);
    launch();
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history ? "history mode" : "pending mode");
        if (history) {
            ASSERT_TRUE(tap(leftButton()));
        }
        ASSERT_EQ(rows(), 2);
        EXPECT_EQ(row(0), (RowTexts{longName, "4/1/27 8:05" + kNarrowSpace + "AM", lines}))
            << "the labels keep the whole texts";
        plat::TableViewCell* cell = table().cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(cell);
        auto* name = plat::viewWithTag<plat::Label>(cell, RecordCell::kNameOrNumberTag);
        auto* date = plat::viewWithTag<plat::Label>(cell, RecordCell::kDateTimeTag);
        auto* text = plat::viewWithTag<plat::Label>(cell, RecordCell::kTextTag);
        ASSERT_TRUE(name && date && text);
        struct Shown {
            plat::Label* label;
            QString start; // what the shortened text begins with
        };
        for (const Shown& s : {Shown{name, "Maximilian"}, Shown{text, "Lunch tomorrow? Bring"}}) {
            const QString drawn = s.label->displayedText();
            EXPECT_TRUE(drawn.startsWith(s.start)) << drawn.toStdString();
            EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
            EXPECT_FALSE(drawn.contains('\n') || drawn.contains('\r')) << drawn.toStdString();
            EXPECT_LE(s.label->fontMetrics().horizontalAdvance(drawn),
                      s.label->contentsRect().width());
        }
        EXPECT_EQ(date->displayedText(), date->text()) << "the date is never shortened";
        plat::TableViewCell* second = table().cellForRowAtIndexPath({0, 1});
        ASSERT_TRUE(second);
        EXPECT_EQ(plat::viewWithTag<plat::Label>(second, RecordCell::kTextTag)->displayedText(),
                  "Short two")
            << "a short text of two lines shows whole on one";
    }
}
