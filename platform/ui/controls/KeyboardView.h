#pragma once

#include <QWidget>

namespace plat {

// A picture of the phone's keyboard for the device window to lay over the bottom of its screen
// at Keyboard::frame() while Keyboard::shared().isShown(). It takes no touches: typing comes
// from the real keyboard.
class KeyboardView : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardView(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace plat
