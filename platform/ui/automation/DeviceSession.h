#pragma once

namespace plat::device {

// The device's part in the program's life, as launch hooks (platform/ui/ApplicationMain.h):
//  - before Qt: the command line (see LaunchOptions.h), the
//    automation script checked, and the display (none: a plain line saying how to run under a
//    virtual display, and exit 1; an automation run takes the offscreen platform);
//  - before launch: one instance per container (a later launch hands over and exits 0), the
//    telephony back end (TelephonyChoice.h), the
//    device window, desktop notifications, SIGTERM and SIGINT;
//  - after the main interface file loads: the application's first window into the device;
//  - after launch: with --background, to the background at once (the device minimised on its
//    home screen); the automation run, whose result is the exit status.
// Quit, SIGTERM and SIGINT: will terminate, then exit. Safe to call more than once.
void registerDevice();

} // namespace plat::device
