/*
 * Paints a picture of a letter keyboard and ends the mouse events that land on it. The keys are
 * laid out afresh from the widget's current size on each paint, so no layout is stored, and the
 * size from Keyboard::frame() is only the starting and preferred one.
 */
#include "platform/ui/controls/KeyboardView.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/controls/Keyboard.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace plat {

KeyboardView::KeyboardView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("keyboard"));
    // A touch on the keys must not move the focus off the input that edits.
    setFocusPolicy(Qt::NoFocus);
    resize(Keyboard::frame().size());
}

void KeyboardView::mousePressEvent(QMouseEvent* event) {
    // QWidget's own handler ignores a press, which would pass it on to the parent widget;
    // accepting it stops it here.
    event->accept();
}

void KeyboardView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void KeyboardView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

QSize KeyboardView::sizeHint() const {
    return Keyboard::frame().size();
}

void KeyboardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(209, 213, 219));
    // The top row's ten letters set the unit: at 320 by 216 a key cell is 32 wide and 54 high.
    const double w = width() / 10.0;
    const double keyHeight = height() / 4.0;
    const double pad = 3;
    auto key = [&](QRectF box, const QString& label, bool dark) {
        QPainterPath path;
        // Only the painted cap shrinks, by 3 at the sides and bottom and 5 at the top; the label
        // is centred in the full cell.
        path.addRoundedRect(box.adjusted(pad, pad + 2, -pad, -pad), 5, 5);
        painter.fillPath(path, dark ? QColor(172, 179, 188) : QColor(Qt::white));
        painter.setPen(QColor(20, 20, 20));
        painter.drawText(box, Qt::AlignCenter, label);
    };
    const QStringList rows{QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"),
                           QStringLiteral("ZXCVBNM")};
    for (int r = 0; r < rows.size(); ++r) {
        const QString& row = rows[r];
        // Shorter rows are centred: at width 320 the nine letters start at (320 - 288) / 2 = 16
        // and the seven at 48.
        const double start = (width() - row.size() * w) / 2;
        for (int i = 0; i < row.size(); ++i)
            key(QRectF(start + i * w, r * keyHeight, w, keyHeight), row.mid(i, 1), false);
    }
    // One and a half cells, 48 at width 320, just fill the gap on each side of the seven letters.
    key(QRectF(0, 2 * keyHeight, 1.5 * w, keyHeight), QStringLiteral("\u21e7"), true);
    key(QRectF(width() - 1.5 * w, 2 * keyHeight, 1.5 * w, keyHeight), QStringLiteral("\u232b"),
        true);
    // The bottom row's widths, 2.5 + 5 + 2.5, add up to the ten cells of the full width.
    key(QRectF(0, 3 * keyHeight, 2.5 * w, keyHeight), QStringLiteral("123"), true);
    key(QRectF(2.5 * w, 3 * keyHeight, 5 * w, keyHeight), localized("space"), false);
    key(QRectF(7.5 * w, 3 * keyHeight, 2.5 * w, keyHeight), localized("return"), true);
}

} // namespace plat
