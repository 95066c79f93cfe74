/*
 * Draws one image stretched over the whole widget. Setting an image by name looks it up and goes
 * through setImage, which stores it, tells the layout that the preferred size may have changed and
 * asks for a repaint.
 */
#include "platform/ui/controls/ImageView.h"

#include "platform/ui/controls/UserInteraction.h"

#include <QPainter>

namespace plat {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    plat::setUserInteractionEnabled(this, false);
}

ImageView::ImageView(const Image& image, QWidget* parent) : ImageView(parent) {
    setImage(image);
}

void ImageView::setImage(const Image& image) {
    m_image = image;
    updateGeometry();
    update();
}

void ImageView::setImageName(const QString& name) {
    m_imageName = name;
    setImage(name.isEmpty() ? Image() : Image::imageNamed(name));
}

bool ImageView::isUserInteractionEnabled() const {
    return plat::isUserInteractionEnabled(this);
}

void ImageView::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
}

QSize ImageView::sizeHint() const {
    // Without an image the view asks for no room in a layout.
    return m_image.isNull() ? QSize(0, 0) : m_image.size();
}

void ImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The proportions are not kept: a 100 by 50 image in a 200 by 200 view is drawn twice as wide
    // and four times as high.
    painter.drawImage(rect(), m_image.toQImage());
}

} // namespace plat
