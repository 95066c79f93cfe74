/*
 * Makes a disk fault under a test's container, brings it on and lifts it. The mounts are made in
 * prepare, apply may be called repeatedly, and lift undoes apply but leaves those mounts for the
 * destructor. When prepare returns null, the fixture skips the test with the reason.
 */
#include "DiskFault.h"

#include <QDir>

namespace faults_test {

const char* nameOf(DiskFaultKind kind) {
    return kind == DiskFaultKind::FullDisk ? "FullDisk" : "ReadOnlyDocuments";
}

std::string faultName(const ::testing::TestParamInfo<DiskFaultKind>& kind) {
    return nameOf(kind.param);
}

std::unique_ptr<DiskFault> DiskFault::prepare(DiskFaultKind kind, const QString& container,
                                              QString* why) {
    *why = whyMountsAreUnavailable();
    if (!why->isEmpty())
        return nullptr;
    // The constructor is private, so make_unique cannot call it. From here on, an early return
    // destroys the fault and unmounts what was already made.
    std::unique_ptr<DiskFault> fault(new DiskFault(kind, container));
    if (!fault->m_telephony.isValid()) {
        *why = QStringLiteral("no temporary folder for the outbox");
        return nullptr;
    }
    if (kind == DiskFaultKind::FullDisk) {
        // Room for the lists that the tests write, and little more.
        auto disk = Mount::tmpfs(container, 512 * 1024, why);
        if (!disk)
            return nullptr;
        fault->m_mounts.push_back(std::move(disk));
    }
    const QString telephony = container + "/Telephony";
    if (!QDir().mkpath(telephony)) {
        *why = QStringLiteral("cannot make %1").arg(telephony);
        return nullptr;
    }
    // Must follow the tmpfs: mounted later, the tmpfs would cover the container and hide this
    // folder.
    auto outbox = Mount::bind(fault->m_telephony.path(), telephony, why);
    if (!outbox)
        return nullptr;
    fault->m_mounts.push_back(std::move(outbox));
    plat::Container::documentsDirectory(); // made before the fault, as a launch makes it
    return fault;
}

DiskFault::~DiskFault() {
    lift();
    // The outbox mount may lie inside the tmpfs, so it goes first; a vector's own destructor
    // promises no order.
    while (!m_mounts.empty())
        m_mounts.pop_back();
}

bool DiskFault::apply(long long freeBytes) {
    if (m_kind == DiskFaultKind::ReadOnly) {
        if (m_readOnly)
            return true;
        QString why;
        m_readOnly = Mount::readOnly(plat::Container::documentsDirectory(), &why);
        EXPECT_TRUE(m_readOnly) << why.toStdString();
        return bool(m_readOnly);
    }
    // Kept between calls, so a later apply refills the same file and cuts it anew.
    if (!m_filler)
        m_filler = std::make_unique<DiskFiller>(m_container);
    return m_filler->leaveFree(freeBytes);
}

void DiskFault::lift() {
    m_readOnly.reset();
    m_filler.reset();
}

void DiskFaultTest::SetUp() {
    FaultsTest::SetUp();
    QString why;
    fault = DiskFault::prepare(GetParam(), containerPath(), &why);
    if (!fault)
        GTEST_SKIP() << "skipped: " << why.toStdString();
}

void DiskFaultTest::TearDown() {
    fault.reset();
    FaultsTest::TearDown();
}

} // namespace faults_test
