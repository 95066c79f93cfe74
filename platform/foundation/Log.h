#pragma once

#include "platform/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace plat {

// One argument of a format: %@ takes anything describable, %d an integer, %f a real.
class FormatArg {
public:
    FormatArg(const QString& v) : m_text(v), m_number(0) {}
    FormatArg(const char* v) : m_text(QString::fromUtf8(v)), m_number(0) {}
    FormatArg(const Value& v) : m_text(describe(v)), m_number(0) {}
    FormatArg(const Array& v) : m_text(describe(v)), m_number(0) {}
    FormatArg(int v) : m_text(QString::number(v)), m_number(v) {}
    FormatArg(unsigned v) : m_text(QString::number(v)), m_number(v) {}
    FormatArg(long v) : m_text(QString::number(v)), m_number(double(v)) {}
    FormatArg(long long v) : m_text(QString::number(v)), m_number(double(v)) {}
    FormatArg(unsigned long v) : m_text(QString::number(v)), m_number(double(v)) {}
    FormatArg(bool v) : m_text(QString::number(int(v))), m_number(v) {}
    FormatArg(double v) : m_text(QString::number(v)), m_number(v) {}
    const QString& text() const { return m_text; }
    double number() const { return m_number; }

private:
    QString m_text;
    double m_number;
};

// printf-like formatting of the application's format strings: %@, %d, %i, %u, %f (six
// decimals, "nan" for NaN), %%.
QString stringWithFormat(const char* format, std::initializer_list<FormatArg> args = {});
template <class... Args> QString format(const char* fmt, const Args&... args) {
    return stringWithFormat(fmt, {FormatArg(args)...});
}

// The platform log: one line per call on standard error, "TIME PROGRAM[PID] TEXT", and to
// every sink that is listening. Safe from any thread.
void logLine(const QString& text);
template <class... Args> void NSLog(const char* fmt, const Args&... args) {
    logLine(stringWithFormat(fmt, {FormatArg(args)...}));
}
// An error the application reports: the same log, the text prefixed with "error: ".
void logError(const QString& text);

// Whether log lines also go to standard error (on by default). Fuzzing and benchmarks turn it
// off; captures still see every line.
void setLogEchoesToStandardError(bool echo);

// Catches log lines while it lives (tests). Lines are the texts, without time, program or pid.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    QStringList lines() const;
    void clear();
    bool contains(const QString& line) const;

private:
    std::uint64_t m_id;
};

} // namespace plat
