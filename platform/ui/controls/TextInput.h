#pragma once

#include "platform/ui/controls/Responder.h"

#include <QColor>

#include <optional>

class QEvent;
class QFocusEvent;
class QHideEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace plat {

// What the one-line and the multi-line text inputs share over their Qt widget: editing follows
// the first responder, a tap or a key while user interaction is off goes to the view beneath, and
// a text colour set by code outlasts style sheets. Each input still ends its editing in its own
// destructor, while its callbacks are whole. Built for QLineEdit and QPlainTextEdit only.
template <class QtInput> class TextInput : public QtInput, public Responder {
public:
    explicit TextInput(QWidget* parent);

    QColor textColor() const;
    void setTextColor(const QColor& color);

    bool isUserInteractionEnabled() const;
    bool isEditing() const { return isFirstResponder(); }

protected:
    QWidget* responderWidget() override { return this; }
    const QWidget* responderWidget() const override { return this; }

    // False, with the event ignored so that it goes on to the view beneath, when the input
    // takes no action from the user now; otherwise the action has begun its editing.
    bool takesUserAction(QEvent* event);

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTextColor();

    // The colour last set; a style sheet above the input puts back an older palette when the
    // input moves (a screen detached and shown again), so it is set again then.
    std::optional<QColor> m_textColor;
};

} // namespace plat
