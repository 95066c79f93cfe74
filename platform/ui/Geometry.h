#pragma once

#include <QRect>

namespace plat {

// The device's screen, in points; one point is one pixel on this platform.
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 480;
inline constexpr int kStatusBarHeight = 20;
inline constexpr int kNavigationBarHeight = 44;

// Where a window's root screen lies: the whole screen under the status bar.
inline QRect applicationFrame() {
    return QRect(0, kStatusBarHeight, kScreenWidth, kScreenHeight - kStatusBarHeight);
}

// Orientations, with the platform's values. The device stays in portrait.
enum UIInterfaceOrientation {
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4,
};

} // namespace plat
