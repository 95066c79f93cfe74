#pragma once

#include "platform/ui/controls/Color.h"
#include "platform/ui/controls/Responder.h"

#include <QColor>
#include <QPlainTextEdit>

#include <memory>
#include <optional>

namespace plat {

class TextView;

// Every callback does nothing unless overridden.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewDidBeginEditing(TextView&) {}
    // After each change the user makes (typing, deleting, pasting, undo); never for setText.
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidEndEditing(TextView&) {}
};

// A multi-line plain-text input; the return key enters a line break. Editing begins and ends
// as for TextField. In an interface file: the properties text, textColor and
// userInteractionEnabled (the owner declares the delegate role).
class TextView : public QPlainTextEdit, public Responder {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
public:
    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    QString text() const;
    // Replaces the text; the delegate hears nothing of it.
    void setText(const QString& text);

    QColor textColor() const;
    void setTextColor(const QColor& color);

    EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets& inset);

    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<TextViewDelegate> delegate() const { return m_delegate.lock(); }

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
    void contentsChanged();
    void applyTextColor();

    std::weak_ptr<TextViewDelegate> m_delegate;
    EdgeInsets m_inset;
    bool m_settingText = false;
    QString m_lastText;
    // The colour last set; a style sheet above the view puts back an older palette when the
    // view moves (a screen detached and shown again), so it is set again then.
    std::optional<QColor> m_textColor;
};

} // namespace plat
