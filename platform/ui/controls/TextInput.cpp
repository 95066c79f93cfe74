/*
 * Ties a Qt text widget to the first responder. Focus and hide events go to Qt's handler first and
 * then to Responder, which begins or ends the editing. Presses, keys and input method events go
 * the other way round: takesUserAction must let them through before Qt's handler sees them.
 */
#include "platform/ui/controls/TextInput.h"

#include "platform/ui/controls/UserInteraction.h"

#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>

namespace plat {

template <class QtInput> TextInput<QtInput>::TextInput(QWidget* parent) : QtInput(parent) {
    this->setFocusPolicy(Qt::StrongFocus);
}

template <class QtInput> QColor TextInput<QtInput>::textColor() const {
    return this->palette().color(QPalette::Text);
}

template <class QtInput> void TextInput<QtInput>::setTextColor(const QColor& color) {
    m_textColor = color;
    applyTextColor();
}

template <class QtInput> void TextInput<QtInput>::applyTextColor() {
    if (!m_textColor || textColor() == *m_textColor)
        return;
    QPalette p = this->palette();
    p.setColor(QPalette::Text, *m_textColor);
    this->setPalette(p);
}

template <class QtInput> bool TextInput<QtInput>::isUserInteractionEnabled() const {
    return plat::isUserInteractionEnabled(this);
}

template <class QtInput> bool TextInput<QtInput>::takesUserAction(QEvent* event) {
    // The order matters: with interaction off the input must not become the first responder, so
    // that is tested first.
    if (isUserInteractionEnabled() && responderUserAction())
        return true;
    event->ignore();
    return false;
}

template <class QtInput> void TextInput<QtInput>::focusInEvent(QFocusEvent* event) {
    QtInput::focusInEvent(event);
    responderFocusIn(event);
}

// When resignFirstResponder itself clears the focus, this input is already no longer the first
// responder, so responderFocusOut does nothing and the end callback runs once.
template <class QtInput> void TextInput<QtInput>::focusOutEvent(QFocusEvent* event) {
    QtInput::focusOutEvent(event);
    responderFocusOut(event);
}

template <class QtInput> void TextInput<QtInput>::hideEvent(QHideEvent* event) {
    QtInput::hideEvent(event);
    responderHidden(event);
}

template <class QtInput> void TextInput<QtInput>::mousePressEvent(QMouseEvent* event) {
    if (takesUserAction(event))
        QtInput::mousePressEvent(event);
}

template <class QtInput> void TextInput<QtInput>::keyPressEvent(QKeyEvent* event) {
    if (takesUserAction(event))
        QtInput::keyPressEvent(event);
}

// Composed text arrives here and not as key presses, so it needs the same check.
template <class QtInput> void TextInput<QtInput>::inputMethodEvent(QInputMethodEvent* event) {
    if (takesUserAction(event))
        QtInput::inputMethodEvent(event);
}

template <class QtInput> void TextInput<QtInput>::changeEvent(QEvent* event) {
    QtInput::changeEvent(event);
    // Qt's handler has run by now, so the colour is compared with the palette as the new style
    // left it.
    if (event->type() == QEvent::StyleChange)
        applyTextColor();
}

// The member bodies are visible only in this source file, so each widget type used as a base must
// be instantiated here or its users fail to link.
template class TextInput<QLineEdit>;
template class TextInput<QPlainTextEdit>;

} // namespace plat
