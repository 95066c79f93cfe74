#include "app/ApplicationClasses.h"
#include "app/ApplicationPassHost.h"
#include "platform/ui/ApplicationMain.h"
#include "platform/ui/automation/PlatformClasses.h"

int main(int argc, char** argv) {
    plat::registerPlatformClasses();
    registerApplicationClasses();
    installApplicationPassHost();
    return plat::applicationMain(argc, argv);
}
