#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace testing_support {

// Runs python3 with a script and its arguments; standard output when it exits 0, none when
// python3 is missing or the script failed (its standard error then goes to the test's log).
std::optional<QByteArray> runPython(const QString& script, const QStringList& arguments = {});

} // namespace testing_support
