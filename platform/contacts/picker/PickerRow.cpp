/*
 * Draws one picker row in layers: background, separator line, optional label, then the text in
 * bold. The fill has to stay first, since it would cover whatever was drawn before it. PickerRow
 * is a button that paints itself through the same function, with its pressed state as the
 * highlight.
 */
#include "platform/contacts/picker/PickerRow.h"

#include "platform/ui/OneLine.h"

#include <QPainter>

namespace plat {
namespace {
constexpr int kLabelWidth = 78;
constexpr int kMargin = 10;
} // namespace

void drawPickerRow(QPainter& p, const QRect& row, const QFont& font, const QString& label,
                   const QString& text, bool highlighted) {
    p.fillRect(row, highlighted ? QColor(0x1a, 0x73, 0xe8) : QColor(Qt::white));
    p.setPen(QColor(0xd9, 0xd9, 0xde));
    p.drawLine(row.left() + kMargin, row.bottom(), row.right(), row.bottom());
    QRect area = row.adjusted(kMargin, 0, -kMargin, 0);
    if (!label.isEmpty()) {
        QFont small = font;
        small.setPointSizeF(font.pointSizeF() * 0.85);
        small.setBold(true);
        p.setFont(small);
        p.setPen(highlighted ? QColor(Qt::white) : QColor(0x52, 0x66, 0x8a));
        // The label takes 68 units, from 10 to 78, and the text starts at 88, so a margin of 10
        // lies between them.
        const QRect labelRect(area.left(), row.top(), kLabelWidth - kMargin, row.height());
        p.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(label, Qt::ElideRight, labelRect.width()));
        area.setLeft(row.left() + kLabelWidth + kMargin);
    }
    QFont bold = font;
    bold.setBold(true);
    // fontMetrics() follows the painter's current font, so the font must be set before the text is
    // cut to the width.
    p.setFont(bold);
    p.setPen(highlighted ? QColor(Qt::white) : QColor(Qt::black));
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               elidedOneLine(text, p.fontMetrics(), area.width()));
}

PickerRow::PickerRow(const QString& label, const QString& text, QWidget* parent)
    : QAbstractButton(parent), m_label(label), m_text(text) {
    setAccessibleName(label.isEmpty() ? text : label + u' ' + text);
    setFixedHeight(kPickerRowHeight);
    setFocusPolicy(Qt::NoFocus);
}

QSize PickerRow::sizeHint() const {
    return QSize(320, kPickerRowHeight);
}

void PickerRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawPickerRow(p, rect(), font(), m_label, m_text, isDown());
}

} // namespace plat
