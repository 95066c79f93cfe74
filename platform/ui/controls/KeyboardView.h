#pragma once

#include <QWidget>

namespace plat {

// A picture of the phone's keyboard for the device window to lay over the bottom of its screen
// at Keyboard::frame() while Keyboard::shared().isShown(). Typing comes from the real keyboard;
// a touch on the picture is the keyboard's own, as on the phone: it reaches nothing beneath it
// and leaves the editing input editing.
class KeyboardView : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardView(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace plat
