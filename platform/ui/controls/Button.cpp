#include "platform/ui/controls/Button.h"

#include "platform/ui/controls/UserInteraction.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace plat {

namespace {
const QColor kTitleBlue(50, 79, 133);
} // namespace

Button::Button(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::pressed, this,
            [this] { sendActionsForControlEvents(UIControlEventTouchDown); });
    connect(this, &QAbstractButton::clicked, this,
            [this] { sendActionsForControlEvents(UIControlEventTouchUpInside); });
}

Button::~Button() = default;

std::unique_ptr<Button> Button::buttonWithType(ButtonType type) {
    auto button = std::make_unique<Button>();
    button->setButtonType(type);
    return button;
}

void Button::setButtonType(ButtonType type) {
    m_type = type;
    update();
}

void Button::setButtonTypeValue(int value) {
    setButtonType(value == UIButtonTypeCustom ? UIButtonTypeCustom : UIButtonTypeRoundedRect);
}

void Button::setTitle(const QString& title, ControlState state) {
    m_titles[state] = title;
    if (state == UIControlStateNormal)
        QAbstractButton::setText(title);
    updateGeometry();
    update();
}

QString Button::titleForState(ControlState state) const {
    if (auto it = m_titles.find(state); it != m_titles.end())
        return it->second;
    if (auto it = m_titles.find(UIControlStateNormal); it != m_titles.end())
        return it->second;
    return text(); // a title given as the widget's text (an interface file's "text")
}

QString Button::currentTitle() const {
    return titleForState(state());
}

void Button::setImage(const Image& image, ControlState state) {
    m_images[state] = image;
    updateGeometry();
    update();
}

Image Button::imageForState(ControlState state) const {
    if (auto it = m_images.find(state); it != m_images.end() && !it->second.isNull())
        return it->second;
    if (auto it = m_images.find(UIControlStateNormal); it != m_images.end())
        return it->second;
    return Image();
}

Image Button::currentImage() const {
    return imageForState(state());
}

void Button::setImageName(const QString& name) {
    m_imageName = name;
    setImage(name.isEmpty() ? Image() : Image::imageNamed(name));
}

ControlState Button::state() const {
    ControlState s = UIControlStateNormal;
    if (!isEnabled())
        s |= UIControlStateDisabled;
    if (isDown())
        s |= UIControlStateHighlighted;
    if (isChecked())
        s |= UIControlStateSelected;
    return s;
}

bool Button::isUserInteractionEnabled() const {
    return plat::isUserInteractionEnabled(this);
}

void Button::setUserInteractionEnabled(bool enabled) {
    plat::setUserInteractionEnabled(this, enabled);
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    const bool outside = isDown() && !hitButton(event->position().toPoint());
    QAbstractButton::mouseReleaseEvent(event);
    if (outside)
        sendActionsForControlEvents(UIControlEventTouchUpOutside);
}

QSize Button::sizeHint() const {
    QSize size = fontMetrics().size(Qt::TextSingleLine, currentTitle()) + QSize(24, 14);
    const Image image = currentImage();
    if (!image.isNull())
        size = size.expandedTo(image.size());
    return size.expandedTo(QSize(44, 30));
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool highlighted = isDown();
    if (m_type == UIButtonTypeRoundedRect) {
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, highlighted ? QColor(0, 102, 230) : QColor(Qt::white));
        painter.setPen(QPen(QColor(150, 150, 150), 1));
        painter.drawPath(path);
    }
    const Image image = currentImage();
    if (!image.isNull()) {
        QSizeF size = image.size();
        size.scale(box.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(box.center());
        painter.drawImage(target, image.toQImage());
        if (highlighted && m_type == UIButtonTypeCustom)
            painter.fillRect(target, QColor(0, 0, 0, 80));
    }
    const QString title = currentTitle();
    if (!title.isEmpty()) {
        QFont f = font();
        if (m_type == UIButtonTypeRoundedRect)
            f.setBold(true);
        painter.setFont(f);
        QColor color = m_type == UIButtonTypeCustom ? QColor(Qt::white) : kTitleBlue;
        if (m_type == UIButtonTypeRoundedRect && highlighted)
            color = Qt::white;
        if (!isEnabled())
            color.setAlphaF(0.45);
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, title);
    }
}

} // namespace plat
