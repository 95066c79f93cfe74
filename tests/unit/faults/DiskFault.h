#pragma once

#include "FaultsSupport.h"

#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace faults_test {

// The two ways the Documents folder stops taking writes.
enum class DiskFaultKind {
    FullDisk, // the container is a small tmpfs whose every block is taken
    ReadOnly, // Documents is a read-only mount, which root cannot write either
};
const char* nameOf(DiskFaultKind kind);
// Its name where GoogleTest prints the parameter.
inline void PrintTo(DiskFaultKind kind, std::ostream* os) {
    *os << nameOf(kind);
}
// The kind's name in a parameterized test's name.
std::string faultName(const ::testing::TestParamInfo<DiskFaultKind>& kind);

// A test's fault, made before the list files are written and lifted before the container goes.
// The outbox (<container>/Telephony) stays on a disk with room: a full disk holds the lists,
// not the telephony stand-in's record of what went out.
class DiskFault {
public:
    // Null, with the reason, when this process cannot make the fault.
    static std::unique_ptr<DiskFault> prepare(DiskFaultKind kind, const QString& container,
                                              QString* why);
    ~DiskFault();
    DiskFaultKind kind() const { return m_kind; }
    // Brings the fault on. For a full disk, leaves freeBytes free (whole blocks); a read-only
    // Documents takes no write whatever the argument.
    bool apply(long long freeBytes = 0);
    // Documents takes writes again.
    void lift();

private:
    DiskFault(DiskFaultKind kind, QString container)
        : m_kind(kind), m_container(std::move(container)) {}
    DiskFaultKind m_kind;
    QString m_container;
    QTemporaryDir m_telephony;
    std::vector<std::unique_ptr<Mount>> m_mounts; // unmounted last first
    std::unique_ptr<Mount> m_readOnly;
    std::unique_ptr<DiskFiller> m_filler;
};

// A test run once for each kind of fault; skipped where mounts cannot be made.
class DiskFaultTest : public FaultsTest, public ::testing::WithParamInterface<DiskFaultKind> {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<DiskFault> fault;
};

} // namespace faults_test
