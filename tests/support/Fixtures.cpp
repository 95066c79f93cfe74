/*
 * Points the container at a temporary directory for each test and resets path and clock
 * afterwards; free functions run the event loop for a bounded time and find Python.
 */
#include "tests/support/Fixtures.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>

namespace testing_support {

void FreshContainer::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    plat::Container::setPath(m_dir.path());
    plat::Clock::reset();
}

void FreshContainer::TearDown() {
    plat::Clock::reset();
    plat::Container::setPath(QString());
}

QString FreshContainer::documents() const {
    return plat::Container::documentsDirectory();
}

void processEvents(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    // The deadline is tested after the pass, so processEvents(0) still handles queued events once.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (!deadline.hasExpired());
}

QString python() {
    return QStandardPaths::findExecutable("python3");
}

} // namespace testing_support
