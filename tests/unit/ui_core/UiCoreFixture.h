/*
 * Gives UI tests a known starting state by changing process-wide singletons and putting them back.
 * The fixture resets the shared application on both sides of a test, while a bundle object
 * redirects the main bundle to its own folder for as long as it lives.
 */
#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Transition.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace ui_core_test {

// A fresh container, a fresh application object, the log caught.
class UiCoreTest : public testing_support::FreshContainer {
protected:
    void SetUp() override {
        FreshContainer::SetUp();
        plat::Application::sharedApplication().resetForTesting();
    }
    void TearDown() override {
        // Transitions end before the reset, and events queued by then are handled before the base
        // class tears down.
        plat::finishTransitions();
        plat::Application::sharedApplication().resetForTesting();
        testing_support::processEvents();
        FreshContainer::TearDown();
    }
    plat::Application& app() { return plat::Application::sharedApplication(); }
    plat::LogCapture log;
};

// A bundle of the test's own: Info.plist (with or without the background mode) and interface
// files, in a temporary resources folder; the real one comes back afterwards.
class TestBundle {
public:
    explicit TestBundle(bool voip = true) : m_previous(plat::Bundle::mainBundle().resourcePath()) {
        // QFile creates no folders, so addInterface relies on this one.
        QDir(m_dir.path()).mkpath(QStringLiteral("interface"));
        QFile info(m_dir.path() + QStringLiteral("/Info.plist"));
        info.open(QIODevice::WriteOnly);
        // The list holds one mode either way: "voip" for true, "audio" for false.
        info.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>NSMainNibFile</key><string>MainWindow</string>
<key>UIBackgroundModes</key><array><string>)" +
                   QByteArray(voip ? "voip" : "audio") + R"(</string></array>
</dict></plist>
)");
        // Closing flushes the plist to disk before the bundle is pointed at it.
        info.close();
        plat::Bundle::mainBundle().setResourcePath(m_dir.path());
    }
    // Runs before m_dir is destroyed, so the bundle's path is switched back before the folder is
    // deleted.
    ~TestBundle() { plat::Bundle::mainBundle().setResourcePath(m_previous); }
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    QString addInterface(const QString& name, const QByteArray& xml) {
        const QString path = m_dir.path() + QStringLiteral("/interface/") + name + ".ui";
        QFile f(path);
        // WriteOnly truncates, so reusing a name replaces the earlier file; f closes, and so
        // flushes, on return.
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        return path;
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace ui_core_test
