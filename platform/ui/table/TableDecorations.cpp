#include "platform/ui/table/TableDecorations.h"

#include "platform/foundation/Bundle.h"

#include <QPainter>
#include <QPainterPath>

namespace plat {

namespace {
const QColor kDeleteRed(204, 32, 32);
} // namespace

DeleteConfirmationButton::DeleteConfirmationButton(QWidget* parent) : Button(parent) {
    setObjectName(QStringLiteral("deleteConfirmationButton"));
    setButtonType(UIButtonTypeCustom);
    setTitle(localized("Delete"));
}

void DeleteConfirmationButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(path, isDown() ? kDeleteRed.darker(130) : kDeleteRed);
    QFont f = font();
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, currentTitle());
}

DeleteControl::DeleteControl(QWidget* parent) : Button(parent) {
    setObjectName(QStringLiteral("deleteControl"));
    setButtonType(UIButtonTypeCustom);
}

void DeleteControl::setOpen(bool open) {
    m_open = open;
    update();
}

void DeleteControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(kDeleteRed);
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = circle.center();
    const double r = circle.width() * 0.28;
    if (m_open)
        painter.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    else
        painter.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
}

} // namespace plat
