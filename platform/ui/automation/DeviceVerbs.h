#pragma once

namespace plat::device {
class DeviceWindow;
}

namespace plat::automation {

// The device's verbs: home, open, memory-warning, keep-alive, clock, advance, tap, back,
// expect-title, expect-outbox, expect-notification, screenshot; and the busy tests of the
// platform's animations and slides. Safe to call more than once.
void registerDeviceVerbs();

// The device the verbs act on (the session sets it; tests set their own). Null: the verbs
// that need the device fail.
void setCurrentDevice(device::DeviceWindow* device);
device::DeviceWindow* currentDevice();

} // namespace plat::automation
