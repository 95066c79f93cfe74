#include "TableTestSupport.h"

namespace table_test {

plat::TableViewCell* Rows::cellForRowAtIndexPath(plat::TableView& table,
                                                 const plat::IndexPath& ip) {
    auto* cell = table.dequeueReusableCellWithIdentifier(reuseIdentifier);
    if (!cell) {
        ++cellsMade;
        cell = new plat::TableViewCell(reuseIdentifier); // the table adopts it
        auto* label = new plat::Label(cell);
        label->setObjectName("text");
        label->setGeometry(10, 10, 250, 40);
    }
    cell->findChild<plat::Label*>("text")->setText(texts.at(ip.row));
    return cell;
}

QStringList Rows::numbered(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("row %1").arg(i);
    return list;
}

QString textOf(const plat::TableViewCell* cell) {
    auto* label = cell ? cell->findChild<plat::Label*>("text") : nullptr;
    return label ? label->text() : QString();
}

} // namespace table_test
