#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_support {

// A fresh, empty container per test, and the device clock back on the system clock.
class FreshContainer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString containerPath() const { return m_dir.path(); }
    QString documents() const; // <container>/Documents, made on demand
    QString pendingFile() const { return documents() + "/toBeSent.plist"; }
    QString historyFile() const { return documents() + "/historySent.plist"; }

private:
    QTemporaryDir m_dir;
};

// Runs the Qt event loop for a while so queued calls and timers fire.
void processEvents(int milliseconds = 0);

// Python 3 on PATH, for plistlib as an outside reader and writer.
QString python();

} // namespace testing_support
