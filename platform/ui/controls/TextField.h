#pragma once

#include "platform/ui/controls/Responder.h"

#include <QColor>
#include <QLineEdit>

#include <memory>
#include <optional>

namespace plat {

class TextField;

// Every callback does nothing unless overridden; textFieldShouldReturn answers true.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    // The return key was pressed while the field is editing.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// A one-line text input. Editing begins when it becomes the first responder (a tap into it, or
// becomeFirstResponder) and ends when it resigns; the delegate, held without ownership, hears
// both and the return key. setText by code sends nothing to the delegate.
// In an interface file: the properties textColor and userInteractionEnabled (the owner declares
// the delegate role).
class TextField : public QLineEdit, public Responder {
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
public:
    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    QColor textColor() const;
    void setTextColor(const QColor& color);

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }

    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

    bool isEditing() const { return isFirstResponder(); }

protected:
    QWidget* responderWidget() override { return this; }
    const QWidget* responderWidget() const override { return this; }
    void didBeginEditing() override;
    void didEndEditing() override;

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTextColor();
    // The colour last set; a style sheet above the field puts back an older palette when the
    // field moves (a screen detached and shown again), so it is set again then.
    std::optional<QColor> m_textColor;
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

} // namespace plat
