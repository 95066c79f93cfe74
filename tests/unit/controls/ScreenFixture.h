/*
 * Gives tests a real window with a navigation stack and a ComposeScreen at its root. SetUp() puts
 * the application back to a known state, registers the classes and the interface file, and only
 * then makes the screen and shows it; TearDown() lets go of everything and resets the application
 * again. Tests reach controls through need() and call settle() after anything animated.
 */
#pragma once

#include "ComposeScreen.h"
#include "TestResources.h"

#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/automation/PlatformClasses.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace controls_test {

// The widget an outlet holds; a test that finds the outlet empty stops there.
template <class T> T* need(const QPointer<T>& outlet) {
    T* w = outlet.data();
    if (!w) {
        // ADD_FAILURE only records the failure, and a function that returns a value cannot use
        // gtest's ASSERT macros, so abort() ends the whole test program here.
        ADD_FAILURE() << "an outlet is empty";
        std::abort();
    }
    return w;
}

// The application's window showing a navigation stack whose root is a ComposeScreen loaded
// from its interface file.
class ScreenTest : public testing_support::FreshContainer {
protected:
    void SetUp() override {
        FreshContainer::SetUp();
        plat::Application::sharedApplication().resetForTesting();
        plat::registerPlatformClasses();
        resources.addInterface("ComposeScreen", kComposeScreenUi);
        screen = std::make_shared<ComposeScreen>();
        nav = plat::NavigationController::initWithRootViewController(screen);
        window = std::make_unique<plat::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->activateWindow();
        settle();
        // Drops whatever loading and showing logged, so a test's log starts with its own actions.
        screen->log.clear();
    }
    void TearDown() override {
        // Finishes running transitions and animations while the window and its screens still
        // exist.
        settle();
        window.reset();
        nav.reset();
        screen.reset();
        plat::Application::sharedApplication().resetForTesting();
        testing_support::processEvents();
        FreshContainer::TearDown();
    }
    static void settle() {
        plat::finishTransitions();
        plat::ViewAnimation::finishAll();
        testing_support::processEvents();
    }

    TestResources resources;
    std::shared_ptr<ComposeScreen> screen;
    std::shared_ptr<plat::NavigationController> nav;
    std::unique_ptr<plat::Window> window;
};

} // namespace controls_test
