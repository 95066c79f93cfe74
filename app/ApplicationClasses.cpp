#include "app/ApplicationClasses.h"

#include "app/Velloro_SMSAppDelegate.h"
#include "platform/ui/ClassRegistry.h"
#include "screens/History.h"
#include "screens/Velloro_SMSViewController.h"

void registerApplicationClasses() {
    auto& registry = plat::ClassRegistry::shared();
    registry.registerObjectClass<Velloro_SMSAppDelegate>(QStringLiteral("Velloro_SMSAppDelegate"));
    registry.registerObjectClass<Velloro_SMSViewController>(
        QStringLiteral("Velloro_SMSViewController"));
    // No file of the application names it; an interface file may.
    registerHistoryClass();
}
