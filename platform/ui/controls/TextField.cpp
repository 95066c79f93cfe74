#include "platform/ui/controls/TextField.h"

#include "platform/ui/controls/UserInteraction.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace plat {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrame(true);
}

TextField::~TextField() {
    responderTearDown();
}

QColor TextField::textColor() const {
    return palette().color(QPalette::Text);
}

void TextField::setTextColor(const QColor& color) {
    m_textColor = color;
    applyTextColor();
}

void TextField::applyTextColor() {
    if (!m_textColor || textColor() == *m_textColor)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Text, *m_textColor);
    setPalette(p);
}

void TextField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        applyTextColor();
}

bool TextField::isUserInteractionEnabled() const {
    return plat::isUserInteractionEnabled(this);
}

void TextField::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
}

void TextField::didBeginEditing() {
    if (auto d = delegate())
        d->textFieldDidBeginEditing(*this);
}

void TextField::didEndEditing() {
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    responderFocusIn(event);
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    responderFocusOut(event);
}

void TextField::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    responderHidden(event);
}

void TextField::mousePressEvent(QMouseEvent* event) {
    if (!isUserInteractionEnabled() || !responderUserAction()) {
        event->ignore();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (!isUserInteractionEnabled() || !responderUserAction()) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (auto d = delegate())
            d->textFieldShouldReturn(*this);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    if (!isUserInteractionEnabled() || !responderUserAction()) {
        event->ignore();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

} // namespace plat
