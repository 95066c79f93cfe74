#pragma once

// Registers the application's classes with the interface files' class registry
// (Velloro_SMSAppDelegate, the screens); main calls it before the platform loads the main
// interface file.
void registerApplicationClasses();
