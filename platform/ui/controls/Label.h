#pragma once

#include <QColor>
#include <QLabel>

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
};

} // namespace plat
