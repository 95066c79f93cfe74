#include "platform/ui/controls/TextView.h"

#include "platform/ui/controls/UserInteraction.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <cmath>

namespace plat {

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { contentsChanged(); });
}

TextView::~TextView() {
    responderTearDown();
}

QString TextView::text() const {
    return toPlainText();
}

void TextView::setText(const QString& text) {
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    m_lastText = text;
}

void TextView::contentsChanged() {
    if (m_settingText)
        return;
    // A change of formatting alone is no change of the text.
    const QString now = toPlainText();
    if (now == m_lastText)
        return;
    m_lastText = now;
    if (auto d = delegate())
        d->textViewDidChange(*this);
}

QColor TextView::textColor() const {
    return palette().color(QPalette::Text);
}

void TextView::setTextColor(const QColor& color) {
    m_textColor = color;
    applyTextColor();
}

void TextView::applyTextColor() {
    if (!m_textColor || textColor() == *m_textColor)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Text, *m_textColor);
    setPalette(p);
}

void TextView::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        applyTextColor();
}

void TextView::setContentInset(const EdgeInsets& inset) {
    m_inset = inset;
    setViewportMargins(int(std::lround(inset.left)), int(std::lround(inset.top)),
                       int(std::lround(inset.right)), int(std::lround(inset.bottom)));
}

bool TextView::isUserInteractionEnabled() const {
    return plat::isUserInteractionEnabled(this);
}

void TextView::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void TextView::didBeginEditing() {
    if (auto d = delegate())
        d->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing() {
    if (auto d = delegate())
        d->textViewDidEndEditing(*this);
}

void TextView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    responderFocusIn(event);
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    responderFocusOut(event);
}

void TextView::hideEvent(QHideEvent* event) {
    QPlainTextEdit::hideEvent(event);
    responderHidden(event);
}

void TextView::mousePressEvent(QMouseEvent* event) {
    if (!isUserInteractionEnabled() || !responderUserAction()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TextView::keyPressEvent(QKeyEvent* event) {
    if (!isUserInteractionEnabled() || !responderUserAction()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!isUserInteractionEnabled() || !responderUserAction()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace plat
