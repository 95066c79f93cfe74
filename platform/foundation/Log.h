#pragma once

#include "platform/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace plat {

// One argument of a format: %@ takes anything describable, %d an integer, %f a real. A value
// or a list is described where the format puts it, straight into the log line, so the argument
// only refers to it: it is made for one call and lives no longer than that call.
class FormatArg {
public:
    FormatArg(const QString& v) : m_text(v) {}
    FormatArg(const char* v) : m_text(QString::fromUtf8(v)) {}
    FormatArg(const Value& v) : m_value(&v) {}
    FormatArg(const Array& v) : m_array(&v) {}
    // A list that may be missing (a load that found no list): described as none when it is,
    // without a copy of it in a Value.
    FormatArg(const std::optional<Array>& v)
        : m_text(v ? QString() : QStringLiteral("(null)")), m_array(v ? &*v : nullptr) {}
    FormatArg(Value&&) = delete; // would outlive it
    FormatArg(Array&&) = delete;
    FormatArg(std::optional<Array>&&) = delete;
    FormatArg(int v) : m_text(QString::number(v)), m_number(v) {}
    FormatArg(unsigned v) : m_text(QString::number(v)), m_number(v) {}
    FormatArg(long v) : m_text(QString::number(v)), m_number(double(v)) {}
    FormatArg(long long v) : m_text(QString::number(v)), m_number(double(v)) {}
    FormatArg(unsigned long v) : m_text(QString::number(v)), m_number(double(v)) {}
    FormatArg(bool v) : m_text(QString::number(int(v))), m_number(v) {}
    FormatArg(double v) : m_text(QString::number(v)), m_number(v) {}

    // The value or list it describes; null for a text or a number.
    const Value* value() const { return m_value; }
    const Array* array() const { return m_array; }
    // What %@ prints of it: its text, or its description.
    QString text() const;
    double number() const { return m_number; }

private:
    QString m_text;
    double m_number = 0;
    const Value* m_value = nullptr;
    const Array* m_array = nullptr;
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
// The line of a format and its arguments, as logLine(stringWithFormat(...)) writes it, but
// made in UTF-8 at once: a list given for %@ is described straight into the line.
void logFormat(const char* format, std::initializer_list<FormatArg> args = {});
template <class... Args> void NSLog(const char* fmt, const Args&... args) {
    logFormat(fmt, {FormatArg(args)...});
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
