#include "app/ApplicationClasses.h"
#include "platform/ui/ApplicationMain.h"

int main(int argc, char** argv) {
    registerApplicationClasses();
    return plat::applicationMain(argc, argv);
}
