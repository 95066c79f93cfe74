/*
 * Points the main bundle at a temporary folder holding a small Info.plist and the interface files
 * a test adds, then puts the former path back.
 */
#pragma once

#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A resources folder of the test's own (settings, interface files), in place of the bundle's
// while it lives.
class TestResources {
public:
    TestResources() : m_previous(plat::Bundle::mainBundle().resourcePath()) {
        // QFile creates files but not folders, so this must exist before addInterface() writes
        // into it.
        QDir(m_dir.path()).mkpath(QStringLiteral("interface"));
        write(QStringLiteral("Info.plist"),
              R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>UIBackgroundModes</key><array><string>voip</string></array></dict></plist>
)");
        plat::Bundle::mainBundle().setResourcePath(m_dir.path());
    }
    // The body runs before the members are destroyed, so the bundle has left the temporary folder
    // by the time m_dir removes it.
    ~TestResources() { plat::Bundle::mainBundle().setResourcePath(m_previous); }
    TestResources(const TestResources&) = delete;
    TestResources& operator=(const TestResources&) = delete;

    void addInterface(const QString& name, const QByteArray& xml) {
        write(QStringLiteral("interface/") + name + QStringLiteral(".ui"), xml);
    }

private:
    void write(const QString& relative, const QByteArray& bytes) {
        QFile f(m_dir.filePath(relative));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QTemporaryDir m_dir;
    QString m_previous;
};
