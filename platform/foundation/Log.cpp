/*
 * Turns printf-like formats and their arguments into text or log lines, and sends each log line to
 * standard error and to the live captures. One parser walks the format and hands the pieces to an
 * output object, which either grows a QString or writes UTF-8 bytes into the line. A log call
 * first writes the prefix, notes where the text begins, adds the text and then emits the line. The
 * echo switch and the captured lines are shared by all threads under one mutex, taken only once
 * the line is built.
 */
#include "platform/foundation/Log.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/Description.h"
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
#include <string_view>
#include <unistd.h>

namespace plat {
namespace {

// The mutex guards every other field. It is not recursive, so nothing may log while holding it. An
// id present in the map is a capture that is listening.
struct Sinks {
    std::mutex mutex;
    bool echo = true;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, QStringList> lines;
};

// Built on first use, so a log call made during static initialisation already finds it.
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

// Casting a double outside the range of long long is undefined, so such values go to the nearest
// limit and NaN becomes 0. The bound 9.2e18 lies a little below 2^63, about 9.223e18, so the few
// values between them are clamped too.
long long toLongLong(double number) {
    if (std::isnan(number))
        return 0;
    if (number >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (number <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(number);
}

// Fills with spaces up to the width, counted in UTF-16 units: "ab" with width 5 gets three spaces
// before it, or after it with the '-' flag. Longer text is never cut. The parser keeps at most
// three digits of width, so stoi cannot overflow.
QString pad(const QString& text, const Directive& directive) {
    if (directive.width.empty())
        return text;
    const int width = std::stoi(directive.width);
    if (text.size() >= width)
        return text;
    const QString fill(width - text.size(), u' ');
    return directive.flags.find('-') != std::string::npos ? text + fill : fill + text;
}

// Rebuilds a printf directive around the number; a missing argument counts as 0. The parser limits
// width to 999 and precision to 99, and the largest double has 309 digits before the point, so the
// result fits the buffer.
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
        // Goes through the signed type because casting a negative double straight to unsigned is
        // undefined. This way -1 wraps, and %x prints ffffffffffffffff.
        const unsigned long long v = static_cast<unsigned long long>(toLongLong(number));
        std::snprintf(buffer, sizeof buffer, (head + "ll" + directive.conversion).c_str(), v);
        break;
    }
    default: { // f F e E g G
        // printf may write NaN with a sign, so the word is fixed here and only the width and '-'
        // still apply.
        if (std::isnan(number))
            return pad(QStringLiteral("nan"), directive);
        std::snprintf(buffer, sizeof buffer, (head + directive.conversion).c_str(), number);
        break;
    }
    }
    return QString::fromLatin1(buffer);
}

// Where the pieces of a format go: a text...
class TextOut {
public:
    explicit TextOut(QString& text) : m_text(text) {}
    void literal(std::string_view bytes) {
        m_text += QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    void text(QStringView text) { m_text += text; }
    void argument(const FormatArg& arg) { m_text += arg.text(); }

private:
    QString& m_text;
};

// ...or a log line's UTF-8 bytes, which take values and lists described in place.
class LineOut {
public:
    explicit LineOut(Utf8Buffer& line) : m_line(line) {}
    void literal(std::string_view bytes) { m_line.utf8(bytes); }
    void text(QStringView text) { m_line.utf16(text); }
    void argument(const FormatArg& arg) {
        if (arg.value())
            describeInto(m_line, *arg.value());
        else if (arg.array())
            describeInto(m_line, *arg.array());
        else
            m_line.utf16(arg.text());
    }

private:
    Utf8Buffer& m_line;
};

// Out needs literal, text and argument. For "n=%d%%" with 7, the run "n=" is flushed, then "7" and
// "%" are written. Literal runs are passed on whole, so a multi-byte UTF-8 character is not split.
template <class Out>
void formatInto(Out& out, const char* format, std::initializer_list<FormatArg> args) {
    if (!format)
        return;
    const FormatArg* next = args.begin();
    const FormatArg* end = args.end();
    // Arguments are used in order. When they run out this gives null, which each conversion
    // handles itself; surplus ones are ignored.
    auto take = [&]() -> const FormatArg* { return next != end ? next++ : nullptr; };

    const char* p = format;
    const char* literal = p;
    auto flushLiteral = [&](const char* upTo) {
        if (upTo > literal)
            out.literal(std::string_view(literal, std::size_t(upTo - literal)));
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
        // A format that ends inside a directive gives the terminating zero here. It must not be
        // stepped over, or the loop would read past the end; the default case then writes the
        // unfinished text as it stands.
        directive.conversion = *p;
        if (*p)
            ++p;
        switch (directive.conversion) {
        case '%':
            out.literal("%");
            break;
        case '@':
        case 's': {
            const FormatArg* arg = take();
            if (!arg)
                out.text(pad(QStringLiteral("(null)"), directive));
            else if (directive.width.empty())
                out.argument(*arg);
            else
                out.text(pad(arg->text(), directive));
            break;
        }
        case 'c': {
            const FormatArg* arg = take();
            if (arg) {
                // Keeps the low 16 bits as a single UTF-16 unit.
                const char16_t unit = static_cast<char16_t>(toLongLong(arg->number()) & 0xffff);
                out.text(QStringView(&unit, 1));
            }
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
            out.text(formatNumber(directive, take()));
            break;
        // No argument is consumed, so "%y %d" with 5 gives "%y 5".
        default:
            // Not a conversion this platform knows: keep the text as written.
            out.literal(std::string_view(start, std::size_t(p - start)));
        }
        literal = p;
    }
    flushLiteral(p);
}

// "TIME PROGRAM[PID] " of a line logged now.
void writeLinePrefix(Utf8Buffer& line) {
    // The time is rounded down to a whole millisecond and shown in local time.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::floor(Clock::now().unixSeconds() * 1000.0)));
    line.ascii(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString());
    line.ascii(" ");
    line.ascii(programName().toStdString());
    line.ascii("[");
    line.ascii(std::to_string(::getpid()));
    line.ascii("] ");
}

// Ends the line and gives it to standard error and the captures; text is the line's text when
// the caller has it, else it is read back from the line's bytes after `textStart`.
void emitLine(Utf8Buffer& line, qsizetype textStart, const QString* text) {
    line.ascii("\n");
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.echo)
        // Under the lock, so lines of two threads never mix; if standard error is gone, there is
        // nothing better to do with a log line.
        (void)writeAll(STDERR_FILENO, line.data(), std::size_t(line.size()));
    // Without captures the line need not be decoded back to UTF-16.
    if (s.lines.empty())
        return;
    // The final 1 leaves out the newline added above: with a 40-byte prefix and the text "ok" the
    // line has 43 bytes, and 43 - 40 - 1 = 2 are decoded.
    const QString captured =
        text ? *text : QString::fromUtf8(line.data() + textStart, line.size() - textStart - 1);
    for (auto& [id, lines] : s.lines)
        lines.append(captured);
}

} // namespace

QString FormatArg::text() const {
    if (m_value)
        return describe(*m_value);
    if (m_array)
        return describe(*m_array);
    return m_text;
}

QString stringWithFormat(const char* format, std::initializer_list<FormatArg> args) {
    QString out;
    TextOut to(out);
    formatInto(to, format, args);
    return out;
}

// The text is not parsed as a format, so a '%' in it is kept.
void logLine(const QString& text) {
    Utf8Buffer line;
    writeLinePrefix(line);
    const qsizetype textStart = line.size();
    line.utf16(text);
    emitLine(line, textStart, &text);
}

void logFormat(const char* format, std::initializer_list<FormatArg> args) {
    Utf8Buffer line;
    writeLinePrefix(line);
    const qsizetype textStart = line.size();
    LineOut to(line);
    formatInto(to, format, args);
    emitLine(line, textStart, nullptr);
}

void setLogEchoesToStandardError(bool echo) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

// Captures record the prefix as part of the line.
void logError(const QString& text) {
    logLine(QStringLiteral("error: ") + text);
}

LogCapture::LogCapture() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    m_id = s.nextId++;
    // Indexing creates the empty list, and that entry is what makes emitLine deliver lines here.
    // Ids are not reused.
    s.lines[m_id];
}

LogCapture::~LogCapture() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    s.lines.erase(m_id);
}

// Returns a copy made under the lock, so other threads may go on logging while the caller reads
// it.
QStringList LogCapture::lines() const {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    return s.lines[m_id];
}

void LogCapture::clear() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    // Empties the list but keeps its entry, so capturing goes on.
    s.lines[m_id].clear();
}

// Matches a whole line, not a part of one: "disk full" does not match "error: disk full".
bool LogCapture::contains(const QString& line) const {
    return lines().contains(line);
}

} // namespace plat
