#pragma once

#include "platform/ui/controls/TextInput.h"

#include <QLineEdit>

#include <memory>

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
class TextField : public TextInput<QLineEdit> {
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
public:
    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }

    void setUserInteractionEnabled(bool enabled);

protected:
    void didBeginEditing() override;
    void didEndEditing() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

} // namespace plat
