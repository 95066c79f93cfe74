#pragma once

#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/Image.h"

#include <QAbstractButton>
#include <QColor>

#include <map>
#include <memory>

namespace plat {

enum ButtonType { UIButtonTypeCustom = 0, UIButtonTypeRoundedRect = 1 };

// A button. A rounded-rect button draws a white rounded frame with its title; a custom button
// draws only its image and title, no border or background of its own. A touch that ends inside
// sends UIControlEventTouchUpInside (also click()); a press sends UIControlEventTouchDown.
// Buttons never take the keyboard focus, so tapping one leaves the first responder editing.
// In an interface file: the properties title, imageName (an image of the resources for the
// normal state), buttonType (0 custom, 1 rounded rect) and userInteractionEnabled.
class Button : public QAbstractButton, public Control {
    Q_OBJECT
    Q_PROPERTY(QString title READ currentTitle WRITE setNormalTitle)
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
    Q_PROPERTY(int buttonType READ buttonTypeValue WRITE setButtonTypeValue)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
public:
    explicit Button(QWidget* parent = nullptr);
    ~Button() override;

    // A new button without a superview; addSubview gives it one.
    static std::unique_ptr<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return m_type; }
    void setButtonType(ButtonType type);

    // Per state; a state without a title or image of its own shows the normal state's.
    void setTitle(const QString& title, ControlState state = UIControlStateNormal);
    QString titleForState(ControlState state) const;
    QString currentTitle() const;
    void setImage(const Image& image, ControlState state = UIControlStateNormal);
    Image imageForState(ControlState state) const;
    Image currentImage() const;
    ControlState state() const;

    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setNormalTitle(const QString& title) { setTitle(title); }
    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);
    int buttonTypeValue() const { return m_type; }
    void setButtonTypeValue(int value);

    ButtonType m_type = UIButtonTypeRoundedRect;
    std::map<ControlState, QString> m_titles;
    std::map<ControlState, Image> m_images;
    QString m_imageName;
};

} // namespace plat
