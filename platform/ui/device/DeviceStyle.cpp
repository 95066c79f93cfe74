#include "platform/ui/device/DeviceStyle.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOption>

namespace plat::device {

namespace {

// Two chevrons pointing along the bar, the way Qt's own arrow does.
QIcon extensionArrow(bool horizontal, const QColor& color) {
    constexpr int kSize = 16;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    if (!horizontal) {
        painter.translate(kSize / 2.0, kSize / 2.0);
        painter.rotate(90);
        painter.translate(-kSize / 2.0, -kSize / 2.0);
    }
    for (const double x : {4.0, 8.5}) {
        QPainterPath chevron;
        chevron.moveTo(x, 4);
        chevron.lineTo(x + 3.5, 8);
        chevron.lineTo(x, 12);
        painter.drawPath(chevron);
    }
    return QIcon(pixmap);
}

} // namespace

DeviceStyle::DeviceStyle() = default;

QIcon DeviceStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return extensionArrow(
            icon == SP_ToolBarHorizontalExtensionButton,
            (option ? option->palette : QApplication::palette()).color(QPalette::ButtonText));
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace plat::device
