#include "platform/ui/automation/PlatformClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/automation/AreaVerbs.h"
#include "platform/ui/automation/DeviceSession.h"
#include "platform/ui/controls/ControlClasses.h"
#include "platform/ui/table/TableClasses.h"

#include <mutex>

namespace plat {

// Each area of the platform adds one line here calling its own registration function.
void registerPlatformClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerCoreClasses();
        registerControlClasses(); // labels, buttons, text inputs, date picker
        registerControlVerbs();
        registerTableClasses(); // table view, cells, table view controller
        registerTableVerbs();
        registerPickerVerbs();
        device::registerDevice(); // the device window, one instance, automation (launch hooks)
    });
}

} // namespace plat
