#pragma once

#include <QColor>

namespace plat {

// The platform's named colours, as Qt colours (grey levels as the phone defines them).
struct Color {
    static QColor blackColor() { return QColor::fromRgbF(0, 0, 0); }
    static QColor grayColor() { return QColor::fromRgbF(0.5, 0.5, 0.5); }
    static QColor lightGrayColor() { return QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3); }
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
