#pragma once

// What the benchmarks of sender passes share: records of an ordinary shape, and the list files
// read and put back whole between runs. Header only: each benchmark is one program.

#include "messages/MessageRecord.h"
#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench_support {

// Record i: its own number, a name on every third, a text of an ordinary length.
inline plat::Value seedRecord(double sendTime, int i) {
    return messages::makeRecord(
        plat::Date::fromUnixSeconds(sendTime), QStringLiteral("+1555%1").arg(i, 7, 10, QChar('0')),
        i % 3 ? QString() : QStringLiteral("Person %1").arg(i),
        QStringLiteral("Message number %1, a text of an ordinary length.").arg(i));
}

inline QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace bench_support
