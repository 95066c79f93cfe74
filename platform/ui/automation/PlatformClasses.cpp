#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/ControlClasses.h"
#include "platform/ui/device/DeviceSession.h"
#include "platform/ui/table/TableClasses.h"

#include <mutex>

namespace plat {

namespace {
void registerCoreClasses() {
    auto& r = ClassRegistry::shared();
    r.registerWidgetClass<View>(QStringLiteral("View"));
    r.registerWidgetClass<Window>(QStringLiteral("Window"));
    r.registerObjectClass<ViewController>(QStringLiteral("ViewController"));
    r.registerObjectClass<NavigationController>(QStringLiteral("NavigationController"));
}
} // namespace

// Each area of the platform adds one line here calling its own registration function.
void registerPlatformClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerCoreClasses();
        registerControlClasses(); // labels, buttons, text inputs, date picker, their verbs
        registerTableClasses();   // table view, cells, table view controller, their verbs
        device::registerDevice(); // the device window, one instance, automation (launch hooks)
    });
}

} // namespace plat
