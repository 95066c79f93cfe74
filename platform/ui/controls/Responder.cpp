#include "platform/ui/controls/Responder.h"

#include "platform/ui/controls/Keyboard.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QPointer>
#include <QWidget>

namespace plat {

namespace {

// The input editing now, and its widget (to tell a destroyed widget from a live one).
Responder* g_current = nullptr;
QPointer<QWidget> g_currentWidget;

bool isWindowActivation(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Qt's focus arriving by a tap. Qt also moves the focus by itself: to the next widget in the
// chain when the focused one is hidden (a screen closing over an input), on Tab or a shortcut.
// None of those is the user choosing an input: none begins editing, and none keeps the focus.
bool isTap(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason;
}

} // namespace

Responder::~Responder() {
    if (g_current == this) {
        g_current = nullptr;
        g_currentWidget.clear();
        Keyboard::shared().responderChanged(g_current != nullptr);
    }
}

bool Responder::canBecomeFirstResponder() const {
    const QWidget* w = responderWidget();
    return w && w->isVisible() && w->isEnabled();
}

bool Responder::isFirstResponder() const {
    return g_current == this;
}

Responder* Responder::firstResponder() {
    return g_current;
}

QWidget* Responder::firstResponderWidget() {
    return g_current ? g_currentWidget.data() : nullptr;
}

bool Responder::becomeFirstResponder() {
    if (g_current == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // The end of the input before comes first; its delegate may move the first responder.
    while (g_current && g_current != this) {
        Responder* previous = g_current;
        previous->resignFirstResponder();
        if (g_current == previous)
            return false;
    }
    if (g_current == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    QWidget* w = responderWidget();
    g_current = this;
    g_currentWidget = w;
    if (!w->hasFocus())
        w->setFocus(Qt::OtherFocusReason);
    Keyboard::shared().responderChanged(g_current != nullptr);
    didBeginEditing();
    return true;
}

bool Responder::resignFirstResponder() {
    if (g_current != this)
        return true;
    g_current = nullptr;
    g_currentWidget.clear();
    QWidget* w = responderWidget();
    if (w->hasFocus())
        w->clearFocus();
    Keyboard::shared().responderChanged(g_current != nullptr);
    didEndEditing();
    return true;
}

void Responder::responderFocusIn(QFocusEvent* event) {
    if (g_current == this)
        return;
    if (isTap(event->reason())) {
        becomeFirstResponder();
        return;
    }
    // Qt moved the focus here by itself (a screen closing over this one, the window coming
    // back): nothing edits, so nothing may hold the focus and blink a caret.
    if (QWidget* w = responderWidget())
        w->clearFocus();
}

void Responder::responderFocusOut(QFocusEvent* event) {
    if (isWindowActivation(event->reason()) || g_current != this)
        return;
    resignFirstResponder();
}

void Responder::responderHidden(QHideEvent* event) {
    // A window minimised is not an input leaving its window: editing goes on when it returns.
    if (event->spontaneous())
        return;
    resignFirstResponder();
}

void Responder::responderTearDown() {
    resignFirstResponder();
}

bool Responder::responderUserAction() {
    return g_current == this || becomeFirstResponder();
}

} // namespace plat
