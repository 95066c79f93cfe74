#pragma once

#include "platform/ui/controls/Image.h"

#include <QWidget>

namespace plat {

// Shows an image scaled to its bounds. Takes no touches unless told to.
// In an interface file: the property imageName.
class ImageView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const Image& image, QWidget* parent = nullptr);

    Image image() const { return m_image; }
    void setImage(const Image& image);

    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);

    Image m_image;
    QString m_imageName;
};

} // namespace plat
