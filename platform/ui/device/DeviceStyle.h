#pragma once

#include <QProxyStyle>

namespace plat::device {

// The application's style: Qt's own, but for the arrow that a menu bar or tool bar shows when
// its entries do not fit, which is drawn here. Qt's style reads that arrow from a PNG file as
// every menu bar is made, and the image reader, not told the type, loads every image plugin Qt
// has (gif, ico, jpeg, ...) to ask each whether it reads PNG: at every launch, for an arrow
// the device's one-menu bar never shows.
class DeviceStyle : public QProxyStyle {
public:
    DeviceStyle(); // over the style Qt would choose (or -style, QT_STYLE_OVERRIDE)

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace plat::device
