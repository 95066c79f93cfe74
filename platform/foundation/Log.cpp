#include "platform/foundation/Log.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/WriteAll.h"

#include <QDateTime>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

namespace plat {
namespace {

struct Sinks {
    std::mutex mutex;
    bool echo = true;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, QStringList> lines;
};

Sinks& sinks() {
    static Sinks s;
    return s;
}

// The program name as the process was started, without its folder.
QByteArray programName() {
    static const QByteArray name = [] {
        QByteArray n(program_invocation_short_name);
        return n.isEmpty() ? QByteArray("velloro-sms") : n;
    }();
    return name;
}

// One conversion of a format: the flags, width and precision as written, and its letter.
struct Directive {
    std::string flags;
    std::string width;
    std::string precision; // with its leading '.', or empty
    char conversion = 0;
};

long long toLongLong(double number) {
    if (std::isnan(number))
        return 0;
    if (number >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (number <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(number);
}

QString pad(const QString& text, const Directive& directive) {
    if (directive.width.empty())
        return text;
    const int width = std::stoi(directive.width);
    if (text.size() >= width)
        return text;
    const QString fill(width - text.size(), u' ');
    return directive.flags.find('-') != std::string::npos ? text + fill : fill + text;
}

QString formatNumber(const Directive& directive, const FormatArg* arg) {
    const double number = arg ? arg->number() : 0.0;
    const std::string head = "%" + directive.flags + directive.width + directive.precision;
    char buffer[2048];
    switch (directive.conversion) {
    case 'd':
    case 'i': {
        const long long v = toLongLong(number);
        std::snprintf(buffer, sizeof buffer, (head + "lld").c_str(), v);
        break;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        const unsigned long long v = static_cast<unsigned long long>(toLongLong(number));
        std::snprintf(buffer, sizeof buffer, (head + "ll" + directive.conversion).c_str(), v);
        break;
    }
    default: { // f F e E g G
        if (std::isnan(number))
            return pad(QStringLiteral("nan"), directive);
        std::snprintf(buffer, sizeof buffer, (head + directive.conversion).c_str(), number);
        break;
    }
    }
    return QString::fromLatin1(buffer);
}

} // namespace

QString stringWithFormat(const char* format, std::initializer_list<FormatArg> args) {
    QString out;
    if (!format)
        return out;
    const FormatArg* next = args.begin();
    const FormatArg* end = args.end();
    auto take = [&]() -> const FormatArg* { return next != end ? next++ : nullptr; };

    const char* p = format;
    const char* literal = p;
    auto flushLiteral = [&](const char* upTo) {
        if (upTo > literal)
            out += QString::fromUtf8(literal, upTo - literal);
    };
    while (*p) {
        if (*p != '%') {
            ++p;
            continue;
        }
        flushLiteral(p);
        const char* start = p++;
        Directive directive;
        while (*p && std::string("-+ 0#'").find(*p) != std::string::npos)
            directive.flags += *p++;
        // Widths and precisions beyond three digits are cut: no line needs them.
        while (*p >= '0' && *p <= '9') {
            if (directive.width.size() < 3)
                directive.width += *p;
            ++p;
        }
        if (*p == '.') {
            directive.precision += *p++;
            while (*p >= '0' && *p <= '9') {
                if (directive.precision.size() < 3)
                    directive.precision += *p;
                ++p;
            }
        }
        while (*p && std::string("hlqLzjt").find(*p) != std::string::npos)
            ++p; // sizes do not matter: every argument knows its own value
        directive.conversion = *p;
        if (*p)
            ++p;
        switch (directive.conversion) {
        case '%':
            out += u'%';
            break;
        case '@':
        case 's': {
            const FormatArg* arg = take();
            out += pad(arg ? arg->text() : QStringLiteral("(null)"), directive);
            break;
        }
        case 'c': {
            const FormatArg* arg = take();
            if (arg)
                out += QChar(static_cast<char16_t>(toLongLong(arg->number()) & 0xffff));
            break;
        }
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            out += formatNumber(directive, take());
            break;
        default:
            // Not a conversion this platform knows: keep the text as written.
            out += QString::fromUtf8(start, p - start);
        }
        literal = p;
    }
    flushLiteral(p);
    return out;
}

void logLine(const QString& text) {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::floor(Clock::now().unixSeconds() * 1000.0)));
    QByteArray line = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    line += ' ';
    line += programName();
    line += '[';
    line += QByteArray::number(static_cast<qint64>(::getpid()));
    line += "] ";
    line += text.toUtf8();
    line += '\n';

    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.echo)
        // Under the lock, so lines of two threads never mix; if standard error is gone, there is
        // nothing better to do with a log line.
        (void)writeAll(STDERR_FILENO, line);
    for (auto& [id, lines] : s.lines)
        lines.append(text);
}

void setLogEchoesToStandardError(bool echo) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void logError(const QString& text) {
    logLine(QStringLiteral("error: ") + text);
}

LogCapture::LogCapture() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    m_id = s.nextId++;
    s.lines[m_id];
}

LogCapture::~LogCapture() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    s.lines.erase(m_id);
}

QStringList LogCapture::lines() const {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    return s.lines[m_id];
}

void LogCapture::clear() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    s.lines[m_id].clear();
}

bool LogCapture::contains(const QString& line) const {
    return lines().contains(line);
}

} // namespace plat
