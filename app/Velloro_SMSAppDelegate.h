#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/InterfaceBindings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The application's delegate, made by the main interface file, which fills its outlets window
// and navController and makes it the application's delegate.
class Velloro_SMSAppDelegate : public plat::ApplicationDelegate, public plat::InterfaceOwner {
public:
    Velloro_SMSAppDelegate() = default;
    ~Velloro_SMSAppDelegate() override;

    // The background task of the polling task; no task is begun on the roads the application
    // runs, so it stays invalid.
    plat::BackgroundTaskIdentifier bgTask = plat::UIBackgroundTaskInvalid;
    // The polling loop's stop flag, read from its worker thread.
    std::atomic<bool> ifBgdStop{false};

    plat::Window* window() const { return _window.data(); }
    void setWindow(plat::Window* window);
    plat::NavigationController* navController() const { return _navController.get(); }
    void setNavController(std::shared_ptr<plat::NavigationController> navController);

    bool applicationDidFinishLaunchingWithOptions(plat::Application& application,
                                                  const plat::Dictionary& options) override;
    void applicationWillResignActive(plat::Application& application) override;
    void applicationDidEnterBackground(plat::Application& application) override;
    void applicationWillEnterForeground(plat::Application& application) override;
    void applicationDidBecomeActive(plat::Application& application) override;
    void applicationWillTerminate(plat::Application& application) override;

    // The list files, computed anew on each call.
    QString dataFilePathIndelegate() const;
    QString historydataFilePath() const;
    // One pass of the due-message sender over the two list files.
    void backgroundHandler();

    void declareBindings(plat::InterfaceBindings& bindings) override;

    // The polling task (Velloro_SMSAppDelegate+Polling.cpp): two notifications, the background
    // task renewed with an expiration handler that calls hadlerexp again, and the polling loop
    // queued on the global queue. Returns once the loop is queued.
    void hadlerexp();
    // The loop's pause between cycles, in whole seconds: the C library's sleep unless a test
    // puts its own in place. Each loop keeps the pause it was queued with.
    using PollingPause = std::function<void(unsigned seconds)>;
    void setPollingPause(PollingPause pause);

private:
    void pollingLoop(const PollingPause& pause);
    PollingPause m_pollingPause;

    // The window is owned by the widgets that show it (the device); held here without
    // ownership, so it never dangles.
    QPointer<plat::Window> _window;
    std::shared_ptr<plat::NavigationController> _navController;
};
