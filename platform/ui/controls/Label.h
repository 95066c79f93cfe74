#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

namespace plat {

// A text label. Like the phone's, it takes no touches unless told to (they pass to the view
// beneath). Hidden through QWidget's setHidden / isHidden.
class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
public:
    explicit Label(QWidget* parent = nullptr);

    QColor textColor() const;
    void setTextColor(const QColor& color);

    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTextColor();
    // The colour last set; a style sheet above the label puts back an older palette when the
    // label moves (a screen detached and shown again), so it is set again then.
    std::optional<QColor> m_textColor;
};

} // namespace plat
