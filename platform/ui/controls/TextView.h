#pragma once

#include "platform/ui/controls/Color.h"
#include "platform/ui/controls/TextInput.h"

#include <QPlainTextEdit>

#include <memory>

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
class TextView : public TextInput<QPlainTextEdit> {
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

    EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets& inset);

    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<TextViewDelegate> delegate() const { return m_delegate.lock(); }

    void setUserInteractionEnabled(bool enabled);

protected:
    void didBeginEditing() override;
    void didEndEditing() override;

private:
    void contentsChanged();

    std::weak_ptr<TextViewDelegate> m_delegate;
    EdgeInsets m_inset;
    bool m_settingText = false;
    QString m_lastText;
};

} // namespace plat
