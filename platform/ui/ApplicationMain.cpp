#include "platform/ui/ApplicationMain.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/FontWarmup.h"
#include "platform/ui/InterfaceLoader.h"

#include <QApplication>
#include <QScopeGuard>

#include <map>
#include <mutex>
#include <vector>

namespace plat {

namespace {

std::mutex& hooksMutex() {
    static std::mutex m;
    return m;
}
std::map<LaunchPhase, std::vector<LaunchHook>>& hooks() {
    static std::map<LaunchPhase, std::vector<LaunchHook>> h;
    return h;
}

// The main interface file's owner is the application: its outlet "delegate" makes the object
// of that name the application's delegate.
class ApplicationOwner : public InterfaceOwner {
public:
    void declareBindings(InterfaceBindings& b) override {
        b.objectOutlet<ApplicationDelegate>(QStringLiteral("delegate"),
                                            [](std::shared_ptr<ApplicationDelegate> d) {
                                                Application::sharedApplication().setDelegate(d);
                                            });
    }
};

} // namespace

void addLaunchHook(LaunchPhase phase, LaunchHook hook) {
    std::lock_guard lock(hooksMutex());
    hooks()[phase].push_back(std::move(hook));
}

int runLaunchHooks(LaunchPhase phase, const QStringList& arguments) {
    std::vector<LaunchHook> list;
    {
        std::lock_guard lock(hooksMutex());
        list = hooks()[phase];
    }
    for (const auto& hook : list)
        if (hook) {
            const int status = hook(arguments);
            if (status != -1)
                return status;
        }
    return -1;
}

InterfaceObjects loadMainInterface() {
    const QString mainFile =
        Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("NSMainNibFile")).toString();
    if (mainFile.isEmpty()) {
        logError(QStringLiteral("Info.plist names no main interface file (NSMainNibFile) in %1")
                     .arg(Bundle::mainBundle().resourcePath()));
        return {};
    }
    ApplicationOwner owner;
    InterfaceObjects objects = InterfaceLoader::load(mainFile, &owner);
    if (objects.isEmpty())
        logError(QStringLiteral("the main interface file %1 could not be loaded").arg(mainFile));
    else if (!Application::sharedApplication().delegate())
        logError(QStringLiteral("the main interface file %1 gives the application no delegate")
                     .arg(mainFile));
    return objects;
}

int applicationMain(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (int status = runLaunchHooks(LaunchPhase::BeforeQt, arguments); status != -1)
        return status;

    // The fonts are read on a thread beside the making of the Qt application and the first
    // screen; it is done before the Qt application goes, however the launch ends.
    FontWarmup fonts;
    QApplication qtApp(argc, argv);
    const auto fontsDone = qScopeGuard([&fonts] { fonts.waitUntilRead(); });
    QApplication::setApplicationName(QStringLiteral("velloro-sms"));
    QApplication::setQuitOnLastWindowClosed(false); // closing the window sends it home
    Application& app = Application::sharedApplication();

    if (int status = runLaunchHooks(LaunchPhase::BeforeLaunch, arguments); status != -1)
        return status; // handed over to a running instance, say: Qt's fonts are not needed
    fonts.fillQtDatabase();

    InterfaceObjects mainObjects = loadMainInterface();
    if (mainObjects.isEmpty())
        return 1;

    // The device shows the window next and lays out its text: from the moment fontconfig is
    // read, that waits (if at all) only for the rest of Qt's font database.
    fonts.waitUntilConfigured();
    if (int status = runLaunchHooks(LaunchPhase::AfterInterfaceLoaded, arguments); status != -1)
        return status;

    QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, &app, [&app] { app.terminate(); });
    app.didFinishLaunching();

    if (int status = runLaunchHooks(LaunchPhase::AfterLaunch, arguments); status != -1) {
        app.terminate();
        return status;
    }
    const int status = QApplication::exec();
    app.terminate();       // when the loop ended without aboutToQuit (it normally ran it already)
    app.resetForTesting(); // let go of the delegate and screens while Qt still exists
    return status;
}

} // namespace plat
