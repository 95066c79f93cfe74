/*
 * Puts a freshly reset, launched application into a device window before each test and takes it
 * down again afterwards.
 */
#include "DeviceFixture.h"

#include <QCoreApplication>

namespace device_tests {

void DeviceTest::SetUp() {
    FreshContainer::SetUp();
    app().resetForTesting();
    delegate = std::make_shared<RecordingDelegate>();
    app().setDelegate(delegate);
    device = std::make_unique<plat::device::DeviceWindow>(app());
    window = new plat::Window;
    device->embed(window);
    device->show();
    app().didFinishLaunching();
    window->makeKeyAndVisible();
    settle();
    // Launching and showing have logged their own callbacks by now; tests begin with an empty
    // list.
    delegate->calls.clear();
}

void DeviceTest::TearDown() {
    device.reset(); // the window goes with it
    app().resetForTesting();
    FreshContainer::TearDown();
}

void DeviceTest::settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace device_tests
