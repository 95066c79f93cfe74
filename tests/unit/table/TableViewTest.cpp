#include "TableTestSupport.h"

#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

using table_test::Rows;
using table_test::textOf;
using testing_support::processEvents;

namespace {

bool shown(const QWidget* w) {
    return w && w->isVisible();
}

// A table filling the list screen's area under the navigation bar: 320 x 416 points, so rows
// of 60 points put 7 rows in view (the seventh in part).
class Tables : public ::testing::Test {
protected:
    void SetUp() override { make(Rows::numbered(5)); }
    void make(const QStringList& texts, const QString& reuseIdentifier = "cell") {
        rows = std::make_shared<Rows>();
        rows->texts = texts;
        rows->reuseIdentifier = reuseIdentifier;
        table = std::make_unique<plat::TableView>();
        table->resize(320, 416);
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->show();
        processEvents();
    }
    plat::TableViewCell* cell(int row) { return table->cellForRowAtIndexPath({0, row}); }
    QPoint rowCentre(int row) {
        return table->rectForRowAtIndexPath({0, row}).center() - QPoint(0, table->contentOffset());
    }
    bool swipeLeft(int row) {
        const QPoint at = rowCentre(row);
        return plat::input::drag(table->viewport(), at + QPoint(100, 0), at - QPoint(60, 0));
    }
    bool tapRow(int row) { return plat::input::tap(table->viewport(), rowCentre(row)); }

    std::shared_ptr<Rows> rows;
    std::unique_ptr<plat::TableView> table;
};

TEST_F(Tables, RowsComeFromTheDataSourceWithTheirHeights) {
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(table->contentHeight(), 300);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), QRect(0, 180, 320, 60));
    ASSERT_EQ(table->visibleCells().size(), 5u);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(textOf(cell(r)), QStringLiteral("row %1").arg(r));
        EXPECT_EQ(cell(r)->geometry(), QRect(0, 60 * r, 320, 60));
    }
}

TEST_F(Tables, TenThousandRowsNeverHaveMoreCellsThanFitOnScreenPlusAFew) {
    make(Rows::numbered(10000));
    EXPECT_EQ(table->contentHeight(), 600000);
    const int inView = 416 / 60 + 2; // rows cut at both edges
    for (int y = 0; y <= table->contentHeight(); y += 37) {
        table->setContentOffset(y);
        ASSERT_LE(int(table->visibleCells().size()), inView);
    }
    EXPECT_EQ(table->contentOffset(), 600000 - 416);
    EXPECT_LE(rows->cellsMade, inView + 1);
    EXPECT_LE(table->cellCount(), inView + 1);
    EXPECT_EQ(table->cellsEverAdopted(), rows->cellsMade);
    // Reused cells show their new rows.
    for (const plat::IndexPath& ip : table->indexPathsForVisibleRows())
        EXPECT_EQ(textOf(table->cellForRowAtIndexPath(ip)), QStringLiteral("row %1").arg(ip.row));
    EXPECT_EQ(table->indexPathsForVisibleRows().back().row, 9999);
}

TEST_F(Tables, ADragUpOrDownScrollsAndSelectsNothing) {
    make(Rows::numbered(100));
    ASSERT_TRUE(plat::input::drag(table->viewport(), QPoint(160, 300), QPoint(160, 100)));
    EXPECT_EQ(table->contentOffset(), 200);
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_EQ(table->indexPathsForVisibleRows().front().row, 3);
    ASSERT_TRUE(plat::input::drag(table->viewport(), QPoint(160, 100), QPoint(160, 400)));
    EXPECT_EQ(table->contentOffset(), 0);
}

TEST_F(Tables, ATapSelectsTheRowAndTellsTheDelegate) {
    ASSERT_TRUE(tapRow(2));
    EXPECT_EQ(rows->selected, std::vector<int>{2});
    ASSERT_TRUE(table->indexPathForSelectedRow());
    EXPECT_EQ(table->indexPathForSelectedRow()->row, 2);
    EXPECT_TRUE(cell(2)->isSelected());
    ASSERT_TRUE(tapRow(4));
    EXPECT_FALSE(cell(2)->isSelected());
    EXPECT_TRUE(cell(4)->isSelected());
    table->deselectRowAtIndexPath({0, 4}, true);
    EXPECT_FALSE(cell(4)->isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow());
    // Below the last row there is nothing to select.
    ASSERT_TRUE(plat::input::tap(table->viewport(), QPoint(160, 400)));
    EXPECT_EQ(rows->selected, (std::vector<int>{2, 4}));
}

TEST_F(Tables, ASelectedRowShowsItsSelectedBackgroundView) {
    auto* background = new QWidget;
    cell(1)->setSelectedBackgroundView(background);
    EXPECT_EQ(background->parent(), cell(1));
    EXPECT_FALSE(background->isVisible());
    ASSERT_TRUE(tapRow(1));
    EXPECT_TRUE(background->isVisible());
    cell(1)->setSelectedBackgroundView(nullptr); // back to the selection style's colour
    EXPECT_EQ(cell(1)->selectedBackgroundView(), nullptr);
    EXPECT_TRUE(cell(1)->isSelected());
}

TEST_F(Tables, ASwipeLeftShowsDeleteAndItsTapCommitsTheDelete) {
    ASSERT_TRUE(swipeLeft(1));
    ASSERT_TRUE(table->indexPathShowingDeleteConfirmation());
    EXPECT_EQ(table->indexPathShowingDeleteConfirmation()->row, 1);
    QWidget* button = cell(1)->deleteConfirmationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_TRUE(rows->commits.empty()); // nothing is deleted before the tap

    ASSERT_TRUE(plat::input::tap(button));
    ASSERT_EQ(rows->commits.size(), 1u);
    EXPECT_EQ(rows->commits[0].first, plat::UITableViewCellEditingStyleDelete);
    EXPECT_EQ(rows->commits[0].second, 1);
    EXPECT_EQ(table->totalNumberOfRows(), 4);
    EXPECT_EQ(textOf(cell(1)), "row 2");
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation());
    EXPECT_TRUE(rows->selected.empty());
}

TEST_F(Tables, ATapElsewhereWhileDeleteShowsOnlyPutsItAway) {
    ASSERT_TRUE(swipeLeft(3));
    ASSERT_TRUE(tapRow(0));
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation());
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_TRUE(rows->commits.empty());
    EXPECT_FALSE(shown(cell(3)->deleteConfirmationButton()));
    ASSERT_TRUE(tapRow(0)); // now a plain tap again
    EXPECT_EQ(rows->selected, std::vector<int>{0});
}

TEST_F(Tables, NoDeleteForRowsThatCannotBeEditedOrASwipeToTheRight) {
    struct Case {
        const char* name;
        bool editable;
        int dx;
    };
    const Case cases[] = {
        {"not editable", false, -160}, {"to the right", true, +160}, {"too short", true, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows->editable = c.editable;
        const QPoint at = rowCentre(2);
        ASSERT_TRUE(plat::input::drag(table->viewport(), at, at + QPoint(c.dx, 0)));
        EXPECT_FALSE(table->indexPathShowingDeleteConfirmation());
        EXPECT_TRUE(rows->commits.empty());
    }
}

TEST_F(Tables, EditingModeShowsADeleteControlOnEachEditableRow) {
    const QPoint labelAt = cell(0)->findChild<plat::Label*>("text")->pos();
    table->setEditing(true, true);
    EXPECT_TRUE(table->isEditing());
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(shown(cell(r)->deleteControl()));
        EXPECT_TRUE(cell(r)->isEditing());
    }
    EXPECT_EQ(cell(0)->findChild<plat::Label*>("text")->pos(),
              labelAt + QPoint(plat::TableViewCell::editingIndent, 0));

    // A tap on a row does not select it in editing mode.
    ASSERT_TRUE(tapRow(2));
    EXPECT_TRUE(rows->selected.empty());

    // The control shows the Delete button; a second tap puts it away again.
    ASSERT_TRUE(plat::input::tap(cell(2)->deleteControl()));
    ASSERT_TRUE(table->indexPathShowingDeleteConfirmation());
    EXPECT_EQ(table->indexPathShowingDeleteConfirmation()->row, 2);
    ASSERT_TRUE(plat::input::tap(cell(2)->deleteControl()));
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation());

    ASSERT_TRUE(plat::input::tap(cell(2)->deleteControl()));
    ASSERT_TRUE(plat::input::tap(cell(2)->deleteConfirmationButton()));
    ASSERT_EQ(rows->commits.size(), 1u);
    EXPECT_EQ(rows->commits[0].second, 2);
    EXPECT_EQ(table->totalNumberOfRows(), 4);
    EXPECT_TRUE(table->isEditing()); // the delete leaves editing mode on
    EXPECT_TRUE(shown(cell(2)->deleteControl()));

    table->setEditing(false, true);
    EXPECT_FALSE(shown(cell(0)->deleteControl()));
    EXPECT_EQ(cell(0)->findChild<plat::Label*>("text")->pos(), labelAt);
}

TEST_F(Tables, InEditingModeRowsThatCannotBeEditedShowNoControl) {
    rows->editable = false;
    table->setEditing(true, false);
    EXPECT_FALSE(shown(cell(0)->deleteControl()));
    EXPECT_FALSE(cell(0)->isEditing());
}

TEST_F(Tables, ReloadDataAsksAgainAndDropsSelectionAndDelete) {
    ASSERT_TRUE(tapRow(1));
    const int asked = rows->heightsAsked;
    rows->texts = QStringList{"only"};
    table->reloadData();
    EXPECT_EQ(rows->heightsAsked, asked + 1);
    EXPECT_EQ(table->totalNumberOfRows(), 1);
    ASSERT_EQ(table->visibleCells().size(), 1u);
    EXPECT_EQ(textOf(cell(0)), "only");
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(cell(0)->isSelected());

    rows->texts = Rows::numbered(3);
    ASSERT_TRUE(swipeLeft(2));
    rows->texts = QStringList{};
    table->reloadData();
    EXPECT_EQ(table->totalNumberOfRows(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation());
}

TEST_F(Tables, AReloadKeepsTheScrollPositionWhereItStillFits) {
    make(Rows::numbered(100));
    table->setContentOffset(3000);
    table->reloadData();
    EXPECT_EQ(table->contentOffset(), 3000);
    rows->texts = Rows::numbered(10);
    table->reloadData();
    EXPECT_EQ(table->contentOffset(), 600 - 416);
}

TEST_F(Tables, TheDataSourceIsNotOwned) {
    std::weak_ptr<Rows> watch = rows;
    rows.reset();
    EXPECT_TRUE(watch.expired());
    table->reloadData();
    EXPECT_EQ(table->totalNumberOfRows(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
}

TEST_F(Tables, CellsWithoutAReuseIdentifierAreNotKept) {
    make(Rows::numbered(50), QString());
    for (int y = 0; y < 2000; y += 100)
        table->setContentOffset(y);
    processEvents();
    EXPECT_LE(table->cellCount(), 416 / 60 + 2);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier(QString()), nullptr);
}

// Sections: the rows of each are counted from 0.
struct Sectioned : Rows {
    int numberOfSectionsInTableView(plat::TableView&) override { return 3; }
    int numberOfRowsInSection(plat::TableView&, int section) override {
        return section == 1 ? 0 : 2;
    }
    plat::TableViewCell* cellForRowAtIndexPath(plat::TableView& t,
                                               const plat::IndexPath& ip) override {
        texts = QStringList{QStringLiteral("s%1r0").arg(ip.section),
                            QStringLiteral("s%1r1").arg(ip.section)};
        return Rows::cellForRowAtIndexPath(t, ip);
    }
};

TEST(TableSections, IndexPathsCountRowsWithinTheirSection) {
    auto source = std::make_shared<Sectioned>();
    plat::TableView table;
    table.resize(320, 416);
    table.setDataSource(source);
    table.setDelegate(source);
    table.show();
    processEvents();
    EXPECT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(1), 0);
    EXPECT_EQ(table.totalNumberOfRows(), 4);
    EXPECT_EQ(textOf(table.cellForRowAtIndexPath({2, 1})), "s2r1");
    EXPECT_EQ(table.rectForRowAtIndexPath({2, 0}).top(), 120);
    ASSERT_TRUE(plat::input::tap(table.viewport(), QPoint(10, 150)));
    EXPECT_EQ(source->selected, std::vector<int>{0}); // row 0 of section 2
    EXPECT_EQ(table.indexPathForSelectedRow(), (plat::IndexPath{2, 0}));
    EXPECT_EQ(table.cellForRowAtIndexPath({1, 0}), nullptr);
}

} // namespace
