/*
 * Extends QLabel with a text colour that is set again after a style change and with a one-line
 * mode that shortens the text. The label's own text stays whole: displayedText() works out the
 * shortened form from the current font and width whenever it is asked, and paintEvent draws that.
 */
#include "platform/ui/controls/Label.h"

#include "platform/ui/OneLine.h"
#include "platform/ui/controls/UserInteraction.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace plat {

Label::Label(QWidget* parent) : QLabel(parent) {
    plat::setUserInteractionEnabled(this, false);
}

QColor Label::textColor() const {
    return palette().color(QPalette::WindowText);
}

void Label::setTextColor(const QColor& color) {
    m_textColor = color;
    applyTextColor();
}

void Label::applyTextColor() {
    // Both palette roles must already hold the colour for the palette to be left alone; a style
    // change may have put back just one of them.
    if (!m_textColor ||
        (textColor() == *m_textColor && palette().color(QPalette::Text) == *m_textColor))
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, *m_textColor);
    p.setColor(QPalette::Text, *m_textColor);
    setPalette(p);
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        applyTextColor();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, so -3 wraps like 0.
    m_numberOfLines = std::max(0, lines);
    // One line is the only mode without wrapping, and paintEvent tests for the same value.
    setWordWrap(m_numberOfLines != 1);
    updateGeometry();
    update();
}

QString Label::displayedText() const {
    if (m_numberOfLines != 1)
        return text();
    return elidedOneLine(text(), fontMetrics(), contentsRect().width());
}

void Label::paintEvent(QPaintEvent* event) {
    // Shortening works on a plain string, so wrapped text, text marked as rich and pixmaps are
    // left to QLabel.
    if (m_numberOfLines != 1 || textFormat() == Qt::RichText || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), displayedText(), foregroundRole());
}

bool Label::isUserInteractionEnabled() const {
    return plat::isUserInteractionEnabled(this);
}

void Label::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
}

} // namespace plat
