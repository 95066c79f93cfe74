#include "screens/RecordCell.h"

#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/View.h"
#include "platform/ui/controls/Label.h"
#include "screens/RecordTexts.h"

namespace RecordCell {

namespace {

void setLabel(plat::TableViewCell& cell, int tag, const QString& text) {
    if (auto* label = plat::viewWithTag<plat::Label>(&cell, tag))
        label->setText(text);
}

plat::TableViewCell* loadCell(plat::InterfaceOwner* owner) {
    plat::InterfaceObjects objects = plat::loadNibNamed(kInterfaceFile, owner);
    auto* cell = objects.take<plat::TableViewCell>(0);
    if (!cell) {
        plat::logError(QStringLiteral("the row interface file %1 gives no table cell first")
                           .arg(kInterfaceFile));
        return nullptr;
    }
    if (cell->reuseIdentifier() != kReuseIdentifier) {
        plat::logError(QStringLiteral("the row interface file %1 names the reuse identifier "
                                      "\"%2\"; the rows use \"%3\"")
                           .arg(kInterfaceFile, cell->reuseIdentifier(), kReuseIdentifier));
        cell->setReuseIdentifier(kReuseIdentifier);
    }
    cell->setSelectedBackgroundView(nullptr);
    return cell;
}

} // namespace

plat::TableViewCell* cellForRecord(plat::TableView& tableView, plat::InterfaceOwner* owner,
                                   const plat::Value& record) {
    plat::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell)
        cell = loadCell(owner);
    if (cell)
        fill(*cell, record);
    return cell;
}

void fill(plat::TableViewCell& cell, const plat::Value& record) {
    setLabel(cell, kNameOrNumberTag, RecordTexts::nameOrNumber(record));
    setLabel(cell, kDateTimeTag, RecordTexts::rowDateTime(record));
    setLabel(cell, kTextTag, RecordTexts::text(record));
}

} // namespace RecordCell
