#pragma once

// What the benchmarks that run sender passes set up first, as the program would: its name, the
// application's pass host (each send announced through the application), and a fresh temporary
// container (TMPDIR chooses where) as the container. The log's lines are made and kept as in
// the program; only their echo, whole lists at every pass, is left out. Header only: each
// benchmark is one program. Make it after the QCoreApplication.

#include "app/ApplicationPassHost.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace bench_support {

class PassSetting {
public:
    PassSetting() {
        QCoreApplication::setApplicationName(QStringLiteral("velloro-sms"));
        plat::setLogEchoesToStandardError(false);
        installApplicationPassHost();
        if (m_container.isValid())
            plat::Container::setPath(m_container.path());
        else
            std::fprintf(stderr, "cannot make a temporary container\n");
    }
    ~PassSetting() { plat::Container::setPath(QString()); }
    PassSetting(const PassSetting&) = delete;
    PassSetting& operator=(const PassSetting&) = delete;

    bool isValid() const { return m_container.isValid(); }
    QString path() const { return m_container.path(); }

private:
    QTemporaryDir m_container;
};

} // namespace bench_support
