/*
 * Enters the basic view, window, controller and Qt widget classes in the shared registry, so that
 * interface files can name them.
 */
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <mutex>

namespace plat {

void registerCoreClasses() {
    static std::once_flag once;
    // Later calls do nothing, and a concurrent one waits until the names are in. The first call
    // replaces earlier registrations of these names; one made after it stays.
    std::call_once(once, [] {
        auto& r = ClassRegistry::shared();
        r.registerWidgetClass<View>(QStringLiteral("View"));
        r.registerWidgetClass<Window>(QStringLiteral("Window"));
        r.registerObjectClass<ViewController>(QStringLiteral("ViewController"));
        r.registerObjectClass<NavigationController>(QStringLiteral("NavigationController"));
        // Qt's own classes that interface files name.
        r.registerWidgetClass<QWidget>(QStringLiteral("QWidget"));
        r.registerWidgetClass<QLabel>(QStringLiteral("QLabel"));
        r.registerWidgetClass<QPushButton>(QStringLiteral("QPushButton"));
        r.registerWidgetClass<QLineEdit>(QStringLiteral("QLineEdit"));
    });
}

} // namespace plat
