#include "platform/contacts/picker/PickerRow.h"

#include <QPainter>

namespace plat {
namespace {
constexpr int kRowHeight = 44;
constexpr int kLabelWidth = 78;
constexpr int kMargin = 10;
} // namespace

PickerRow::PickerRow(const QString& label, const QString& text, QWidget* parent)
    : QAbstractButton(parent), m_label(label), m_text(text) {
    setAccessibleName(label.isEmpty() ? text : label + u' ' + text);
    setFixedHeight(kRowHeight);
    setFocusPolicy(Qt::NoFocus);
}

QSize PickerRow::sizeHint() const {
    return QSize(320, kRowHeight);
}

void PickerRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), isDown() ? QColor(0x1a, 0x73, 0xe8) : QColor(Qt::white));
    p.setPen(QColor(0xd9, 0xd9, 0xde));
    p.drawLine(kMargin, height() - 1, width(), height() - 1);
    QRect area = rect().adjusted(kMargin, 0, -kMargin, 0);
    if (!m_label.isEmpty()) {
        QFont small = font();
        small.setPointSizeF(font().pointSizeF() * 0.85);
        small.setBold(true);
        p.setFont(small);
        p.setPen(isDown() ? QColor(Qt::white) : QColor(0x52, 0x66, 0x8a));
        const QRect labelRect(area.left(), 0, kLabelWidth - kMargin, height());
        p.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_label, Qt::ElideRight, labelRect.width()));
        area.setLeft(kLabelWidth + kMargin);
    }
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(isDown() ? QColor(Qt::white) : QColor(Qt::black));
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_text, Qt::ElideRight, area.width()));
}

} // namespace plat
