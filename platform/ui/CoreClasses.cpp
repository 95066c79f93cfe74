#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <mutex>

namespace plat {

void registerCoreClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& r = ClassRegistry::shared();
        r.registerWidgetClass<View>(QStringLiteral("View"));
        r.registerWidgetClass<Window>(QStringLiteral("Window"));
        r.registerObjectClass<ViewController>(QStringLiteral("ViewController"));
        r.registerObjectClass<NavigationController>(QStringLiteral("NavigationController"));
    });
}

} // namespace plat
