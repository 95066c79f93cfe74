#pragma once

#include <QColor>

namespace plat {

// The platform's named colours, as Qt colours (grey levels as the phone defines them).
struct Color {
    static QColor blackColor() { return QColor::fromRgbF(0, 0, 0); }
    static QColor darkGrayColor() { return QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3); }
    static QColor grayColor() { return QColor::fromRgbF(0.5, 0.5, 0.5); }
    static QColor lightGrayColor() { return QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3); }
    static QColor whiteColor() { return QColor::fromRgbF(1, 1, 1); }
    static QColor redColor() { return QColor::fromRgbF(1, 0, 0); }
    static QColor blueColor() { return QColor::fromRgbF(0, 0, 1); }
    static QColor clearColor() { return QColor::fromRgbF(0, 0, 0, 0); }
};

// Space kept free around a view's content, in points.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

inline constexpr EdgeInsets UIEdgeInsetsZero{};
inline constexpr EdgeInsets UIEdgeInsetsMake(double top, double left, double bottom, double right) {
    return EdgeInsets{top, left, bottom, right};
}

} // namespace plat
