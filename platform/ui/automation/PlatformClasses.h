#pragma once

namespace plat {

// Everything of the platform that a program registers before applicationMain: the classes
// interface files name (every area's), the automation verbs of every area, and the device's
// launch hooks. Safe to call more than once.
void registerPlatformClasses();

} // namespace plat
