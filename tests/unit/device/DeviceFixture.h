#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/device/DeviceWindow.h"
#include "tests/support/Fixtures.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace device_tests {

// Writes down every lifecycle callback, in order.
class RecordingDelegate : public plat::ApplicationDelegate {
public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunchingWithOptions(plat::Application&,
                                                  const plat::Dictionary&) override {
        calls.push_back("didFinishLaunching");
        return true;
    }
    void applicationWillResignActive(plat::Application&) override {
        calls.push_back("willResignActive");
    }
    void applicationDidEnterBackground(plat::Application&) override {
        calls.push_back("didEnterBackground");
    }
    void applicationWillEnterForeground(plat::Application&) override {
        calls.push_back("willEnterForeground");
    }
    void applicationDidBecomeActive(plat::Application&) override {
        calls.push_back("didBecomeActive");
    }
    void applicationWillTerminate(plat::Application&) override { calls.push_back("willTerminate"); }
};

// A launched application on a device: a fresh container, the application's window in the
// device, the delegate recording.
class DeviceTest : public testing_support::FreshContainer {
protected:
    void SetUp() override;
    void TearDown() override;
    plat::Application& app() { return plat::Application::sharedApplication(); }
    // Lets queued calls (notifications) arrive.
    static void settle();

    std::shared_ptr<RecordingDelegate> delegate;
    QPointer<plat::Window> window;
    std::unique_ptr<plat::device::DeviceWindow> device;
};

} // namespace device_tests
