#include "platform/ui/Application.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/BackgroundTime.h"
#include "platform/ui/KeepAliveTimer.h"
#include "platform/ui/MinuteTimer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace plat {

namespace {

bool onMainThread() {
    auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool backgroundModeDeclared(const QString& mode) {
    const Value modes = Bundle::mainBundle().objectForInfoDictionaryKey("UIBackgroundModes");
    for (const Value& m : modes.toArray())
        if (m.toString() == mode)
            return true;
    return false;
}

} // namespace

struct Application::Private {
    mutable std::mutex mutex;
    std::shared_ptr<ApplicationDelegate> delegate;
    ApplicationState state = ApplicationState::NotRunning;
    std::vector<LocalNotification> notifications;
    KeepAliveTimer* keepAlive = nullptr;  // child of the application
    BackgroundTime* background = nullptr; // child of the application
};

Application& Application::sharedApplication() {
    static Application* application = new Application(); // lives for the process
    return *application;
}

Application::Application() : d(std::make_unique<Private>()) {
    qRegisterMetaType<plat::LocalNotification>();
    qRegisterMetaType<plat::ApplicationState>();
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    d->keepAlive = new KeepAliveTimer(this);
    d->background = new BackgroundTime(kBackgroundAllowance, this);
}

Application::~Application() = default;

// ---- delegate, windows, state ----

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
    std::lock_guard lock(d->mutex);
    d->delegate = std::move(delegate);
}

ApplicationDelegate* Application::delegate() const {
    std::lock_guard lock(d->mutex);
    return d->delegate.get();
}

std::vector<Window*> Application::windows() const {
    return Window::windows();
}

Window* Application::keyWindow() const {
    return Window::keyWindow();
}

ApplicationState Application::applicationState() const {
    std::lock_guard lock(d->mutex);
    return d->state;
}

// ---- local notifications ----

void Application::presentLocalNotificationNow(const LocalNotification& notification) {
    LocalNotification shown = notification;
    shown.presentedAt = Date::now();
    {
        std::lock_guard lock(d->mutex);
        d->notifications.push_back(shown);
    }
    logLine(QStringLiteral("local notification: ") + shown.alertBody);
    QPointer<Application> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, shown] {
            if (self)
                emit self->notificationPresented(shown);
        },
        Qt::QueuedConnection);
}

std::vector<LocalNotification> Application::presentedNotifications() const {
    std::lock_guard lock(d->mutex);
    return d->notifications;
}

void Application::clearPresentedNotifications() {
    std::lock_guard lock(d->mutex);
    d->notifications.clear();
}

// ---- background time and tasks ----

TimeInterval Application::backgroundTimeRemaining() const {
    return d->background->remaining();
}

BackgroundTaskIdentifier
Application::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
    // The handler is called on the main thread: the timer that expires lives there.
    return d->background->begin(std::move(handler));
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier) {
    d->background->end(identifier);
}

// ---- keep-alive ----

bool Application::setKeepAliveTimeout(TimeInterval timeout, std::function<void()> handler) {
    if (!onMainThread()) {
        bool result = false;
        QMetaObject::invokeMethod(
            this, [&] { result = setKeepAliveTimeout(timeout, std::move(handler)); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    if (!handler) {
        logError(QStringLiteral("keep-alive registration refused: no handler"));
        return false;
    }
    if (!(timeout >= kMinimumKeepAliveTimeout) || std::isinf(timeout)) {
        logError(QStringLiteral("keep-alive registration refused: a timeout of %1 s is below the "
                                "platform's minimum of %2 s")
                     .arg(timeout)
                     .arg(kMinimumKeepAliveTimeout));
        return false;
    }
    if (!backgroundModeDeclared(QStringLiteral("voip"))) {
        logError(QStringLiteral("keep-alive registration refused: Info.plist's UIBackgroundModes "
                                "does not declare \"voip\""));
        return false;
    }
    d->keepAlive->install(timeout, std::move(handler));
    return true;
}

bool Application::hasKeepAliveHandler() const {
    return d->keepAlive->hasHandler();
}

TimeInterval Application::keepAliveTimeout() const {
    return d->keepAlive->hasHandler() ? d->keepAlive->timeout()
                                      : std::numeric_limits<TimeInterval>::quiet_NaN();
}

void Application::runKeepAliveHandlerNow() {
    d->keepAlive->runNow();
}

Date Application::nextKeepAliveRun() const {
    return d->keepAlive->next();
}

void Application::deviceClockChanged() {
    d->keepAlive->clockChanged();
    d->background->clockChanged();
    MinuteTimer::deviceClockMoved();
}

// ---- lifecycle ----

void Application::setState(ApplicationState state) {
    {
        std::lock_guard lock(d->mutex);
        if (d->state == state)
            return;
        d->state = state;
    }
    Window::setApplicationInBackground(state == ApplicationState::Background);
    emit stateChanged(state);
}

std::shared_ptr<ApplicationDelegate> Application::currentDelegate() const {
    std::lock_guard lock(d->mutex);
    return d->delegate; // a counted reference for the length of a callback
}

void Application::didFinishLaunching(const Dictionary& options) {
    if (applicationState() != ApplicationState::NotRunning) {
        logError(QStringLiteral("the application has launched already"));
        return;
    }
    setState(ApplicationState::Inactive);
    if (auto delegate = currentDelegate())
        delegate->applicationDidFinishLaunchingWithOptions(*this, options);
    becomeActive();
}

void Application::resignActive() {
    if (applicationState() != ApplicationState::Active)
        return;
    if (auto delegate = currentDelegate())
        delegate->applicationWillResignActive(*this);
    setState(ApplicationState::Inactive);
}

void Application::becomeActive() {
    if (applicationState() != ApplicationState::Inactive)
        return;
    setState(ApplicationState::Active);
    if (auto delegate = currentDelegate())
        delegate->applicationDidBecomeActive(*this);
}

void Application::enterBackground() {
    resignActive();
    if (applicationState() != ApplicationState::Inactive)
        return;
    setState(ApplicationState::Background);
    d->background->enter();
    d->keepAlive->start();
    if (auto delegate = currentDelegate())
        delegate->applicationDidEnterBackground(*this);
}

void Application::enterForeground() {
    if (applicationState() != ApplicationState::Background)
        return;
    if (auto delegate = currentDelegate())
        delegate->applicationWillEnterForeground(*this);
    d->keepAlive->stop();
    d->background->leave();
    setState(ApplicationState::Inactive);
    becomeActive();
}

void Application::terminate() {
    if (applicationState() == ApplicationState::NotRunning)
        return;
    if (auto delegate = currentDelegate())
        delegate->applicationWillTerminate(*this);
    d->keepAlive->stop();
    d->background->leave();
    setState(ApplicationState::NotRunning);
}

// ---- memory warnings, rotation ----

void Application::didReceiveMemoryWarning() {
    logLine(QStringLiteral("memory warning"));
    for (Window* window : windows())
        if (auto root = window->rootViewController())
            root->deliverMemoryWarning();
}

bool Application::deviceOrientationChanged(int orientation) {
    bool wouldTurn = false;
    for (Window* window : windows())
        if (auto root = window->rootViewController())
            wouldTurn = root->shouldAutorotateToInterfaceOrientation(orientation) || wouldTurn;
    return wouldTurn; // the device stays in portrait either way
}

void Application::resetForTesting() {
    Window::forgetAll();
    Window::setApplicationInBackground(false);
    d->keepAlive->stop();
    d->keepAlive->clear();
    d->background->leave();
    std::lock_guard lock(d->mutex);
    d->delegate.reset();
    d->state = ApplicationState::NotRunning;
    d->notifications.clear();
}

} // namespace plat
