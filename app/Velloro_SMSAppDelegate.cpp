#include "app/Velloro_SMSAppDelegate.h"

#include "messages/ListFiles.h"
#include "messages/SenderPass.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <utility>

Velloro_SMSAppDelegate::~Velloro_SMSAppDelegate() {
    _window.clear();
    _navController.reset();
}

void Velloro_SMSAppDelegate::setWindow(plat::Window* window) {
    _window = window;
}

void Velloro_SMSAppDelegate::setNavController(
    std::shared_ptr<plat::NavigationController> navController) {
    _navController = std::move(navController);
}

void Velloro_SMSAppDelegate::declareBindings(plat::InterfaceBindings& bindings) {
    bindings.outletSetter<plat::Window>(QStringLiteral("window"),
                                        [this](plat::Window* w) { setWindow(w); });
    bindings.objectOutlet<plat::NavigationController>(
        QStringLiteral("navController"),
        [this](std::shared_ptr<plat::NavigationController> n) { setNavController(std::move(n)); });
}

bool Velloro_SMSAppDelegate::applicationDidFinishLaunchingWithOptions(plat::Application&,
                                                                      const plat::Dictionary&) {
    // A main interface file that left an outlet empty shows nothing, but does not bring the
    // application down.
    if (!window() || !navController()) {
        plat::logError(QStringLiteral("the main interface file did not connect the delegate's "
                                      "outlets window and navController"));
        return true;
    }
    window()->setRootViewController(_navController);
    window()->makeKeyAndVisible();
    return true;
}

void Velloro_SMSAppDelegate::applicationWillResignActive(plat::Application&) {}

void Velloro_SMSAppDelegate::applicationDidEnterBackground(plat::Application&) {
    auto self = plat::retained(this); // the handler holds the delegate while it is installed
    plat::Application::sharedApplication().setKeepAliveTimeout(
        600.0, [self] { self->backgroundHandler(); });
}

void Velloro_SMSAppDelegate::applicationWillEnterForeground(plat::Application&) {}

void Velloro_SMSAppDelegate::applicationDidBecomeActive(plat::Application&) {
    plat::NSLog("aaaaaaaaaaaaaaaaaaaaaccccccccccccccccttttttfgvcccccccccccccccc");
    plat::NotificationCenter::defaultCenter().postNotificationName(messages::kSmsListChanged);
    if (bgTask != plat::UIBackgroundTaskInvalid)
        ifBgdStop = true;
}

void Velloro_SMSAppDelegate::applicationWillTerminate(plat::Application&) {}

QString Velloro_SMSAppDelegate::dataFilePathIndelegate() const {
    return messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
}

QString Velloro_SMSAppDelegate::historydataFilePath() const {
    return messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
}

void Velloro_SMSAppDelegate::backgroundHandler() {
    messages::SenderPass::run(dataFilePathIndelegate(), historydataFilePath());
}
