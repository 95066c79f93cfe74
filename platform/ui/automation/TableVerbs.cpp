#include "platform/ui/automation/AreaVerbs.h"

#include "platform/ui/automation/Lookup.h"
#include "platform/ui/automation/VerbRegistry.h"
#include "platform/ui/controls/SyntheticInput.h"
#include "platform/ui/table/TableView.h"

namespace plat {

namespace {

using namespace plat::automation;

// The table of the screen shown: the screen itself, or the first table shown in it.
TableView* tableShown() {
    QWidget* screen = screenShown();
    if (!screen)
        return nullptr;
    if (auto* table = qobject_cast<TableView*>(screen))
        return table;
    for (auto* table : screen->findChildren<TableView*>())
        if (table->isVisible())
            return table;
    return nullptr;
}

StepResult noTable() {
    return StepResult::fail(QStringLiteral("no table on the screen"));
}

// Row ROW counted from 0 across the table's sections.
std::optional<IndexPath> rowOf(TableView* table, const QString& text, QString* why) {
    bool ok = false;
    const int row = text.toInt(&ok);
    if (!ok || row < 0) {
        *why = QStringLiteral("%1 is not a row number").arg(quoted(text));
        return std::nullopt;
    }
    int left = row;
    for (int s = 0; s < table->numberOfSections(); ++s) {
        const int count = table->numberOfRowsInSection(s);
        if (left < count)
            return IndexPath{s, left};
        left -= count;
    }
    *why = QStringLiteral("the table has %1 rows; there is no row %2")
               .arg(table->totalNumberOfRows())
               .arg(row);
    return std::nullopt;
}

// The row's centre in the viewport, scrolled into view first as the user would.
QPoint bringIntoView(TableView* table, const IndexPath& ip) {
    table->scrollToRowAtIndexPath(ip);
    return table->rectForRowAtIndexPath(ip).center() - QPoint(0, table->contentOffset());
}

StepResult selectRow(const Step& step) {
    TableView* table = tableShown();
    if (!table)
        return noTable();
    QString why;
    const auto ip = rowOf(table, step.args[0], &why);
    if (!ip)
        return StepResult::fail(why);
    if (!input::tap(table->viewport(), bringIntoView(table, *ip)))
        return StepResult::fail(QStringLiteral("the table is not on the screen"));
    return StepResult::ok();
}

StepResult swipeDelete(const Step& step) {
    TableView* table = tableShown();
    if (!table)
        return noTable();
    QString why;
    const auto ip = rowOf(table, step.args[0], &why);
    if (!ip)
        return StepResult::fail(why);
    const QPoint centre = bringIntoView(table, *ip);
    const int width = table->viewport()->width();
    // From near the right edge to the left, across the row.
    if (!input::drag(table->viewport(), QPoint(width * 4 / 5, centre.y()),
                     QPoint(width / 5, centre.y())))
        return StepResult::fail(QStringLiteral("the table is not on the screen"));
    const auto confirming = table->indexPathShowingDeleteConfirmation();
    TableViewCell* cell = table->cellForRowAtIndexPath(*ip);
    if (!confirming || *confirming != *ip || !cell || !cell->deleteConfirmationButton())
        return StepResult::fail(
            QStringLiteral("row %1 shows no Delete button: it cannot be deleted").arg(ip->row));
    if (!automation::tap(cell->deleteConfirmationButton(), &why))
        return StepResult::fail(why);
    return StepResult::ok();
}

StepResult expectRows(const Step& step) {
    TableView* table = tableShown();
    if (!table)
        return noTable();
    bool ok = false;
    const int expected = step.args[0].toInt(&ok);
    if (!ok || expected < 0)
        return StepResult::fail(QStringLiteral("%1 is not a count").arg(quoted(step.args[0])));
    const int rows = table->totalNumberOfRows();
    if (rows != expected)
        return StepResult::fail(
            QStringLiteral("the table has %1 rows, not %2").arg(rows).arg(expected));
    return StepResult::ok();
}

} // namespace

void registerTableVerbs() {
    registerVerb(QStringLiteral("select-row"), QStringLiteral("ROW"), selectRow);
    registerVerb(QStringLiteral("swipe-delete"), QStringLiteral("ROW"), swipeDelete);
    registerVerb(QStringLiteral("expect-rows"), QStringLiteral("N"), expectRows);
}

} // namespace plat
