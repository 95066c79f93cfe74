#pragma once

#include "platform/ui/InterfaceLoader.h"

#include <QStringList>

#include <functional>

namespace plat {

// UIApplicationMain with neither a principal class nor a delegate class:
//  1. runs the BeforeQt hooks (no Qt application exists yet: a check for a display);
//  2. makes the Qt application, reads the options it knows (--container DIR), and runs the
//     BeforeLaunch hooks (one instance per container); from here until the first window is
//     shown the system's fonts are read on a thread beside it (FontWarmup);
//  3. reads Info.plist from the bundle and loads the main interface file it names
//     (NSMainNibFile), which makes the delegate, the window and the navigation controller and
//     makes the delegate the application's delegate, and runs the AfterInterfaceLoaded hooks
//     (the device takes the application's window into its frame before it is first shown);
//  4. launches (didFinishLaunching: the launch callback, then becoming active) and runs the
//     AfterLaunch hooks (the device window, automation);
//  5. runs the event loop on the main thread until the application quits (Quit, SIGTERM,
//     SIGINT: will terminate, then exit). Returns the exit status.
// Hooks are added by registration functions the program calls first (the platform's in
// registerPlatformClasses(), platform/ui/automation/PlatformClasses.h).
int applicationMain(int argc, char** argv);

// Step 3 on its own: loads the main interface file that Info.plist names, with the application
// as its owner (its outlet "delegate" takes the object of that name and makes it the
// application's delegate). Empty, with an error in the log, when Info.plist names none or the
// file cannot be loaded. The result owns the file's top-level widgets (the window).
InterfaceObjects loadMainInterface();

enum class LaunchPhase { BeforeQt, BeforeLaunch, AfterInterfaceLoaded, AfterLaunch };

// A hook gets the program's arguments (argv[0] first). It returns -1 to go on, or an exit
// status to end the program at once with it.
using LaunchHook = std::function<int(const QStringList& arguments)>;
void addLaunchHook(LaunchPhase phase, LaunchHook hook);

// Runs the hooks of a phase in the order they were added; the first status other than -1
// stops them and is returned (tests, applicationMain).
int runLaunchHooks(LaunchPhase phase, const QStringList& arguments);

} // namespace plat
