/*
 * A table cell that keeps one string and paints it as a picker row without a label, highlighted
 * while the cell is selected.
 */
#include "platform/contacts/picker/PickerCell.h"

#include "platform/contacts/picker/PickerRow.h"

#include <QPainter>

namespace plat {

PickerCell::PickerCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {}

void PickerCell::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    update();
}

void PickerCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawPickerRow(p, rect(), font(), QString(), m_text, isSelected());
}

} // namespace plat
