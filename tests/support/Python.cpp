#include "tests/support/Python.h"

#include "tests/support/Fixtures.h"

#include <QProcess>

#include <cstdio>

namespace testing_support {

std::optional<QByteArray> runPython(const QString& script, const QStringList& arguments) {
    const QString program = python();
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, QStringList{"-c", script} + arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "python3 failed: %s\n", process.readAllStandardError().constData());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

} // namespace testing_support
