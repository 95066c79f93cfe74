#include "platform/ui/automation/DeviceSession.h"

#include "platform/contacts/AddressBook.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/telephony/TelephonyChoice.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/Window.h"
#include "platform/ui/automation/DeviceVerbs.h"
#include "platform/ui/automation/Runner.h"
#include "platform/ui/device/DesktopNotifier.h"
#include "platform/ui/device/DeviceStyle.h"
#include "platform/ui/device/DeviceWindow.h"
#include "platform/ui/device/InstanceGuard.h"
#include "platform/ui/device/LaunchOptions.h"
#include "platform/ui/device/TerminationSignals.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace plat::device {

namespace {

constexpr int kGoOn = -1;

struct Session {
    automation::Script script;
    std::unique_ptr<InstanceGuard> guard;
    std::unique_ptr<DeviceWindow> device;
    std::unique_ptr<DesktopNotifier> notifier;
    std::unique_ptr<TerminationSignals> signalWatcher;
    std::unique_ptr<automation::Runner> runner;
    bool quitting = false;

    // Everything that holds widgets goes while the Qt application still exists.
    void tearDown() {
        runner.reset();
        automation::setCurrentDevice(nullptr);
        notifier.reset();
        signalWatcher.reset();
        device.reset();
        guard.reset();
    }
};

Session& session() {
    static Session instance;
    return instance;
}

void printLine(std::FILE* stream, const QString& text) {
    QByteArray bytes = text.toLocal8Bit();
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

void quit(int status) {
    Session& s = session();
    if (s.quitting)
        return;
    s.quitting = true;
    Application::sharedApplication().terminate(); // will terminate, then exit
    QCoreApplication::exit(status);
}

// Quit, SIGTERM, SIGINT. An automation run still under way ends as a failure (its finished()
// quits with 1): the script did not get to say whether its expectations held.
void requestEnd(const QString& reason) {
    Session& s = session();
    if (s.runner && !s.runner->isFinished())
        s.runner->stop(reason);
    else
        quit(0);
}

int beforeQt(const QStringList& arguments) {
    const CommandLine line = parseCommandLine(arguments);
    if (line.exitStatus >= 0) {
        printLine(line.exitStatus == 0 ? stdout : stderr, line.message);
        return line.exitStatus;
    }
    setLaunchOptions(line.options);
    if (!line.options.container.isEmpty())
        Container::setPath(line.options.container);
    if (!line.options.contacts.isEmpty())
        AddressBook::setContactsFile(line.options.contacts);

    const bool automation = !line.options.automation.isEmpty();
    if (automation) {
        Session& s = session();
        s.script = automation::readScript(line.options.automation);
        const QStringList problems = automation::Runner(s.script).check();
        if (!problems.isEmpty()) {
            for (const QString& p : problems)
                printLine(stdout, QStringLiteral("automation: ") + p);
            printLine(stdout, QStringLiteral("automation: the script was not played"));
            return 1;
        }
    }

    switch (chooseDisplay(arguments, automation,
                          [](const char* name) { return qEnvironmentVariable(name); })) {
    case DisplayChoice::Missing:
        printLine(stderr, noDisplayMessage());
        return 1;
    case DisplayChoice::Offscreen:
        qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
    case DisplayChoice::AsConfigured:
        break;
    }
    return kGoOn;
}

int beforeLaunch(const QStringList&) {
    Session& s = session();
    const bool automation = !launchOptions().automation.isEmpty();
    s.guard = std::make_unique<InstanceGuard>(Container::path());
    switch (s.guard->claim(5000, !automation)) {
    case InstanceGuard::Outcome::HandedOver:
        logLine(QStringLiteral("the container is in use by a running instance (pid %1): it comes "
                               "to the foreground")
                    .arg(s.guard->holderPid()));
        s.guard.reset();
        return 0;
    case InstanceGuard::Outcome::Failed:
        s.guard.reset();
        return 1;
    case InstanceGuard::Outcome::First:
        break;
    }

    // Chosen after the first frame (or at the first send, whichever comes first): the choice
    // may ask the system bus, which that frame does not need.
    useTelephonyChosenWhenNeeded(launchOptions().telephony, automation);

    QApplication::setStyle(new DeviceStyle); // the application owns it
    Application& application = Application::sharedApplication();
    s.device = std::make_unique<DeviceWindow>(application);
    automation::setCurrentDevice(s.device.get());
    DeviceWindow* device = s.device.get();
    QObject::connect(s.guard.get(), &InstanceGuard::activationRequested, device, [device] {
        logLine(QStringLiteral("another launch: to the foreground"));
        device->bringToForeground();
    });
    QObject::connect(device, &DeviceWindow::quitRequested, device,
                     [] { requestEnd(QStringLiteral("Quit")); });

    s.notifier = std::make_unique<DesktopNotifier>();
    s.notifier->follow(application);
    QObject::connect(s.notifier.get(), &DesktopNotifier::activated, device,
                     &DeviceWindow::bringToForeground);

    s.signalWatcher = std::make_unique<TerminationSignals>();
    QObject::connect(
        s.signalWatcher.get(), &TerminationSignals::terminationRequested, device, [](int number) {
            requestEnd(number == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM"));
        });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { session().tearDown(); });
    return kGoOn;
}

// Runs then once the widget has drawn its first frame, after the frame is out.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> then)
        : QObject(widget), m_then(std::move(then)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_then) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, std::exchange(m_then, {}), Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

void embedFirstWindow() {
    Session& s = session();
    if (!s.device || s.device->embeddedWindow())
        return;
    const auto windows = Application::sharedApplication().windows();
    if (windows.empty()) {
        logError(QStringLiteral(
            "the main interface file made no window: the device's screen stays dark"));
    } else {
        s.device->embed(windows.front());
    }
    new AfterFirstPaint(s.device.get(), [] { MessageCenter::sharedMessageCenter().chooseNow(); });
}

int afterInterfaceLoaded(const QStringList&) {
    embedFirstWindow();
    return kGoOn;
}

int afterLaunch(const QStringList&) {
    Session& s = session();
    embedFirstWindow(); // when the interface phase did not run
    // Shown once the application has launched: its first screen is laid out with the device
    // once, and what of it needs no font is made while the font thread still fills Qt's font
    // database. A start into the background shows the device once it is there.
    if (!launchOptions().background && s.device)
        s.device->show();
    if (launchOptions().background && s.device) {
        // Launched, then at once to the background, as after Home: the device comes up
        // minimised on its home screen, and restoring it brings the application back.
        s.device->pressHome();
        s.device->showMinimized();
    }
    if (launchOptions().automation.isEmpty())
        return kGoOn;
    s.runner = std::make_unique<automation::Runner>(s.script);
    QObject::connect(s.runner.get(), &automation::Runner::finished, qApp,
                     [](int status) { quit(status); });
    s.runner->start();
    return kGoOn;
}

} // namespace

void registerDevice() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    automation::registerDeviceVerbs();
    addLaunchHook(LaunchPhase::BeforeQt, beforeQt);
    addLaunchHook(LaunchPhase::BeforeLaunch, beforeLaunch);
    addLaunchHook(LaunchPhase::AfterInterfaceLoaded, afterInterfaceLoaded);
    addLaunchHook(LaunchPhase::AfterLaunch, afterLaunch);
}

} // namespace plat::device
