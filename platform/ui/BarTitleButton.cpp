#include "platform/ui/BarTitleButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace plat {

BarTitleButton::BarTitleButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void BarTitleButton::setWidthRange(int minimum, int maximum) {
    m_minimumWidth = minimum;
    m_maximumWidth = std::max(minimum, maximum);
    fitToTitle();
}

void BarTitleButton::fitToTitle() {
    // The style sheet's font is the one drawn; it takes effect once the button is polished.
    ensurePolished();
    // Whole points, rounded up: a title a fraction wider than its room would be shortened.
    const int titleWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    const int wanted = titleWidth + 2 * kTitleInset;
    const int width = std::clamp(wanted, m_minimumWidth, m_maximumWidth);
    if (size() != QSize(width, kHeight))
        resize(width, kHeight);
    update();
    emit resized();
}

int BarTitleButton::titleRoom() const {
    return std::max(0, width() - 2 * kTitleInset);
}

QString BarTitleButton::displayedTitle() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, titleRoom());
}

void BarTitleButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = displayedTitle();
    p.drawControl(QStyle::CE_PushButton, option);
}

void BarTitleButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitToTitle();
}

} // namespace plat
