/*
 * Draws the rows around a middle band and turns taps, drags and mouse-wheel notches into the
 * signal turned. Rows are known only by their offset from the middle; the texts come from the
 * owner's function and are kept in m_texts until refresh. After turned is emitted, the owner has
 * to change its value and call refresh, or the old rows stay. Painting and hit testing share
 * rowHeight and middleTop, so a tap meets the row that is drawn there.
 */
#include "platform/ui/controls/DatePickerWheel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace plat {

namespace {

// A press that moves less than this is a tap, not a drag.
constexpr int kDragThreshold = 8;
// One notch of a mouse wheel.
constexpr int kNotch = 120;

const QColor kBand(0xf2, 0xf2, 0xf7);
const QColor kBandLine(0xc7, 0xc7, 0xcc);
const QColor kChosen(Qt::black);
const QColor kAside(0x8e, 0x8e, 0x93);

} // namespace

DatePickerWheel::DatePickerWheel(const QString& name, TextAt textAt, QWidget* parent)
    : QWidget(parent), m_textAt(std::move(textAt)) {
    setObjectName(name);
    // Turning a wheel takes the focus from no input.
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(kRowHeight);
}

void DatePickerWheel::refresh() {
    // Offsets count from the current value, so after even one step every kept text belongs to
    // another row.
    m_texts.clear();
    update();
}

QString DatePickerWheel::textAt(int offset) const {
    auto it = m_texts.find(offset);
    // Asked on first use, and an empty answer is kept as well, so repaints during a drag do not
    // format the dates again.
    if (it == m_texts.end())
        it = m_texts.emplace(offset, m_textAt ? m_textAt(offset) : QString()).first;
    return it->second;
}

int DatePickerWheel::rowHeight() const {
    // A wheel lower than 44 shrinks its one row to fit. The result is at least 1, as other methods
    // divide by it.
    return std::min(kRowHeight, std::max(1, height()));
}

int DatePickerWheel::rowsAside() const {
    // At a height of 220 five rows fit, two on each side; at 100 two fit, which leaves none aside.
    return std::max(0, (height() / rowHeight() - 1) / 2);
}

int DatePickerWheel::middleTop() const {
    return (height() - rowHeight()) / 2;
}

QPoint DatePickerWheel::rowCenter(int offset) const {
    return QPoint(width() / 2, middleTop() + offset * rowHeight() + rowHeight() / 2);
}

QSize DatePickerWheel::sizeHint() const {
    return QSize(64, kVisibleRows * kRowHeight);
}

QSize DatePickerWheel::minimumSizeHint() const {
    return QSize(32, kRowHeight);
}

void DatePickerWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Qt::white);
    const int row = rowHeight();
    const QRect band(0, middleTop(), width(), row);
    p.fillRect(band, kBand);
    p.setPen(kBandLine);
    p.drawLine(band.topLeft(), band.topRight());
    p.drawLine(band.bottomLeft(), band.bottomRight());

    // While a drag is under way the rows follow the finger; the row nearest the band is the
    // one a release would choose.
    const int aside = rowsAside() + 1;
    // Splits the drag into whole rows and leftover pixels: 100 px with rows of 44 gives a shift of
    // 2 and a rest of 12, so the middle place shows offset -2, drawn 12 px lower. Division
    // truncates towards zero, so a drag up gives the mirrored values.
    const int shift = m_dragOffset / row;
    const int rest = m_dragOffset - shift * row;
    for (int k = -aside; k <= aside; ++k) {
        const int offset = k - shift;
        const QString text = textAt(offset);
        if (text.isEmpty())
            continue;
        const QRect box(4, middleTop() + k * row + rest, width() - 8, row);
        if (!box.intersects(rect()))
            continue;
        const int away = std::abs(box.center().y() - band.center().y());
        // Less than half a row from the band's centre. Dragged down 30 px, the old middle row is
        // 30 away and the one before it 14, so that one is highlighted.
        const bool chosen = away < row / 2;
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * (chosen ? 1.25 : 1.1));
        f.setBold(chosen);
        p.setFont(f);
        p.setPen(chosen ? kChosen : kAside);
        p.drawText(box, Qt::AlignCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
    }
}

void DatePickerWheel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void DatePickerWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    m_dragOffset = 0;
    event->accept();
}

void DatePickerWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const int dy = event->position().toPoint().y() - m_pressPos.y();
    // Once set, this holds until the release, so a drag brought back to its start turns nothing
    // instead of counting as a tap.
    if (!m_dragging && std::abs(dy) >= kDragThreshold)
        m_dragging = true;
    if (m_dragging) {
        m_dragOffset = dy;
        update();
    }
    event->accept();
}

void DatePickerWheel::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    event->accept();
    int steps = 0;
    if (m_dragging) {
        // Dragging up brings the later rows to the band.
        const int dy = event->position().toPoint().y() - m_pressPos.y();
        // Rounded to the nearest row: 60 px up is -60 / 44, about -1.4, which gives one step on.
        // Not clamped, as a drag may run past the rows in view.
        steps = -int(std::lround(double(dy) / rowHeight()));
    } else {
        const int y = event->position().toPoint().y();
        // Floor makes a tap just above the band count as -1, where truncation would give 0: with
        // the band's top at 88, y = 70 gives -1 and y = 100 gives 0.
        steps = int(std::floor(double(y - middleTop()) / rowHeight()));
        // A strip of a further row can show at the edges: in a wheel 240 high, a tap at y = 5
        // works out as -3 and is taken as -2.
        steps = std::clamp(steps, -rowsAside(), rowsAside());
    }
    m_dragging = false;
    // Cleared before the signal, so that the repaint after the turn draws the rows at rest.
    m_dragOffset = 0;
    update();
    if (steps != 0)
        emit turned(steps);
}

void DatePickerWheel::wheelEvent(QWheelEvent* event) {
    event->accept();
    // Fine-grained devices send parts of a notch, so the angle is summed: two events of 60 make
    // one step, and 300 makes two steps with 60 left for the next event.
    m_wheelAngle += event->angleDelta().y();
    // A notch up turns back, a notch down turns on, as a list scrolls.
    while (m_wheelAngle >= kNotch) {
        m_wheelAngle -= kNotch;
        emit turned(-1);
    }
    while (m_wheelAngle <= -kNotch) {
        m_wheelAngle += kNotch;
        emit turned(1);
    }
}

} // namespace plat
