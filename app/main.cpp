#include "app/ApplicationClasses.h"
#include "app/ApplicationPassHost.h"
#include "app/StartUpkeep.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/automation/PlatformClasses.h"

int main(int argc, char** argv) {
    plat::registerPlatformClasses();
    registerApplicationClasses();
    installApplicationPassHost();
    registerStartUpkeep();
    return plat::applicationMain(argc, argv);
}
