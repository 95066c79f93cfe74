#pragma once

class QWidget;
class QFocusEvent;
class QHideEvent;

namespace plat {

// The first responder, kept over Qt's focus: at most one text input edits at a time. Becoming
// the first responder ends the editing of the one before (its end callback runs first), then
// gives Qt's focus and runs the begin callback. An input that leaves the window (hidden, its
// screen popped or covered) or is destroyed ends its editing. Focus changes that come from the
// window being deactivated and activated again (another window, a menu) do not end editing.
// Qt's focus begins editing only when it comes from a tap: focus that Qt hands on by itself
// (to the next widget when the focused one is hidden, Tab) leaves the input not editing.
class Responder {
public:
    virtual ~Responder();

    // False when the input is not shown in a window or is disabled.
    bool becomeFirstResponder();
    // Ends this input's editing, if it is editing; true.
    bool resignFirstResponder();
    bool isFirstResponder() const;
    virtual bool canBecomeFirstResponder() const;

    static Responder* firstResponder();
    static QWidget* firstResponderWidget();

protected:
    virtual QWidget* responderWidget() = 0;
    virtual const QWidget* responderWidget() const = 0;
    virtual void didBeginEditing() = 0;
    virtual void didEndEditing() = 0;

    // For the input's event handlers.
    void responderFocusIn(QFocusEvent* event);
    void responderFocusOut(QFocusEvent* event);
    void responderHidden(QHideEvent* event);
    // Call first in the input's destructor: ends its editing while it is still whole.
    void responderTearDown();
    // Before a key or a tap is handled: a user's action on an input begins its editing.
    bool responderUserAction();
};

} // namespace plat
