#include "app/ApplicationPassHost.h"
#include "platform/ui/automation/PlatformClasses.h"

#include <gtest/gtest.h>

namespace {

// Tests of the application's code start it as main does: the platform's classes, verbs and
// launch hooks registered, the sender passes given the application.
class ProgramSetup : public ::testing::Environment {
public:
    void SetUp() override {
        plat::registerPlatformClasses();
        installApplicationPassHost();
    }
};

[[maybe_unused]] const auto* const kSetup =
    ::testing::AddGlobalTestEnvironment(new ProgramSetup); // gtest owns it

} // namespace
