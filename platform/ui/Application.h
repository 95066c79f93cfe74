#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Window.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

class Window;
class Application;

using BackgroundTaskIdentifier = std::uint32_t;
inline constexpr BackgroundTaskIdentifier UIBackgroundTaskInvalid = 0;

inline const QString UILocalNotificationDefaultSoundName = QStringLiteral("default");

// A notification presented at once; kept by the application so that the device (banner, home
// screen, desktop notification service) and tests can read it.
struct LocalNotification {
    QString alertBody;
    QString alertAction;
    QString soundName;
    int applicationIconBadgeNumber = 0;
    Date presentedAt; // set by presentLocalNotificationNow
};

// What the application object calls on its delegate, on the main thread, in the platform's
// order. Every callback does nothing unless overridden.
class ApplicationDelegate : public Object {
public:
    virtual bool applicationDidFinishLaunchingWithOptions(Application&, const Dictionary&) {
        return true;
    }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
};

enum class ApplicationState { NotRunning, Active, Inactive, Background };

// The application object: one per process, made before the main interface file loads.
class Application : public QObject {
    Q_OBJECT
public:
    static Application& sharedApplication();

    // The delegate is held by the objects of the main interface file; the application keeps a
    // counted reference too, for as long as it is its delegate.
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);
    ApplicationDelegate* delegate() const;

    // The application's windows, in order of creation; the first is the application's.
    std::vector<Window*> windows() const;
    Window* keyWindow() const;

    ApplicationState applicationState() const;

    // Keep-alive: one handler installed at a time; a registration replaces the one before and
    // discards its closure (and every reference it held). False when Info.plist does not
    // declare the background mode. While in the background the installed handler runs on the
    // main thread at every whole minute plus one second, and never later than its timeout
    // after its last run.
    bool setKeepAliveTimeout(TimeInterval timeout, std::function<void()> handler);
    bool hasKeepAliveHandler() const;
    // The installed handler's timeout in seconds (NaN when none is installed).
    TimeInterval keepAliveTimeout() const;
    void runKeepAliveHandlerNow(); // the device's "keep-alive" verb
    // When the installed handler runs next (NaN when none is due: no handler, or not in the
    // background).
    Date nextKeepAliveRun() const;
    // The device clock was set or moved: timers that wait for a time of the clock re-arm
    // (MinuteTimer::deviceClockMoved tells the device's clocks).
    void deviceClockChanged();

    // Local notifications, safe to call from any thread: kept in order, logged, and announced
    // on the main thread through notificationPresented.
    void presentLocalNotificationNow(const LocalNotification& notification);
    std::vector<LocalNotification> presentedNotifications() const;
    void clearPresentedNotifications(); // tests

    // Background time left, in seconds: counts down from the background allowance while in
    // the background; a very large value in the foreground.
    TimeInterval backgroundTimeRemaining() const;
    BackgroundTaskIdentifier
    beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);

    // The lifecycle, driven by the device.
    void didFinishLaunching(const Dictionary& options = {});
    void enterBackground(); // resign active, then enter background
    void enterForeground(); // will enter foreground, then become active
    void terminate();       // will terminate
    // An interruption that leaves the application in the foreground (an alert over it).
    void resignActive(); // active -> inactive
    void becomeActive(); // inactive -> active
    // The device's memory warning: every view controller of every window gets
    // didReceiveMemoryWarning.
    void didReceiveMemoryWarning();
    // The device turned: every screen on show is asked; the device stays in portrait, so
    // nothing turns. Returns whether the screen on top would have turned.
    bool deviceOrientationChanged(int orientation);

    // The background time a stay in the background grants, in seconds.
    static constexpr TimeInterval kBackgroundAllowance = 600.0;
    // The shortest keep-alive timeout the platform accepts.
    static constexpr TimeInterval kMinimumKeepAliveTimeout = 600.0;

    // Tests: back to a fresh, not running application (no delegate, windows, handler or
    // notifications).
    void resetForTesting();

signals:
    void notificationPresented(const plat::LocalNotification& notification);
    void stateChanged(plat::ApplicationState state);

private:
    void setState(ApplicationState state);
    std::shared_ptr<ApplicationDelegate> currentDelegate() const;
    Application();
    ~Application() override;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace plat
