#include "platform/contacts/VCardLine.h"

#include <QStringDecoder>

#include <algorithm>

namespace plat::vcard {
namespace {

// A line of the file as it stands, a view into the file's bytes.
struct PhysicalLine {
    int number;
    QByteArrayView text;
};

// A logical line: its first physical line's number and its text, unfolded.
struct LogicalLine {
    int number;
    QByteArray text;
};

bool isBlank(QByteArrayView text) {
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\f' && c != '\v')
            return false;
    return true;
}

QByteArray toUtf8IfUtf16(const QByteArray& bytes) {
    const bool le = bytes.startsWith("\xff\xfe");
    const bool be = bytes.startsWith("\xfe\xff");
    if (!le && !be)
        return bytes;
    QStringDecoder decode(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QString(decode(bytes.mid(2))).toUtf8();
}

// The lines of bytes, which must outlive them.
std::vector<PhysicalLine> physicalLines(const QByteArray& bytes) {
    std::vector<PhysicalLine> lines;
    lines.reserve(std::size_t(bytes.size() / 24));
    int number = 1;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    const char* data = bytes.constData();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && data[i] != '\r' && data[i] != '\n')
            continue;
        lines.push_back({number++, QByteArrayView(data + start, i - start)});
        if (i + 1 < n && data[i] == '\r' && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (!lines.empty() && lines.back().text.isEmpty())
        lines.pop_back();
    return lines;
}

// The position of the colon that ends the name and parameters (not one inside quotes).
qsizetype valueColon(const QByteArray& line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

// RFC 6868: ^n newline, ^^ caret, ^' double quote.
QByteArray unescapeParameter(const QByteArray& v) {
    if (!v.contains('^'))
        return v;
    QByteArray out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == '^' && i + 1 < v.size()) {
            const char c = v[i + 1];
            if (c == 'n' || c == 'N') {
                out += '\n';
                ++i;
                continue;
            }
            if (c == '^' || c == '\'') {
                out += c == '^' ? '^' : '"';
                ++i;
                continue;
            }
        }
        out += v[i];
    }
    return out;
}

// Splits on the separator outside double quotes; the quotes go, or stay for a later split.
std::vector<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator,
                                           bool keepQuotes) {
    std::vector<QByteArray> parts;
    if (!text.contains('"')) {
        // Nothing quoted (nearly every line): a plain split, empty parts kept.
        qsizetype start = 0;
        for (qsizetype at = text.indexOf(separator); at >= 0;
             start = at + 1, at = text.indexOf(separator, start))
            parts.push_back(text.mid(start, at - start));
        parts.push_back(text.mid(start));
        return parts;
    }
    QByteArray current;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            if (keepQuotes)
                current += c;
            continue;
        }
        if (c == separator && !quoted) {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    parts.push_back(current);
    return parts;
}

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// The upper-case name, shared with every line of that name where it is a common one (most
// lines are), so that a book of many cards does not hold a copy of "TEL" a line.
QByteArray upperName(QByteArrayView name) {
    static const QByteArray common[] = {
        "BEGIN", "END",   "VERSION",   "N",      "FN",         "TEL",      "EMAIL",
        "ORG",   "NOTE",  "ADR",       "TITLE",  "NICKNAME",   "PHOTO",    "BDAY",
        "URL",   "UID",   "REV",       "TYPE",   "CHARSET",    "ENCODING", "VALUE",
        "PREF",  "LABEL", "X-ABLABEL", "PRODID", "CATEGORIES", "X-ABUID",  "AGENT"};
    for (const QByteArray& known : common)
        if (name.size() == known.size() && name.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    return name.toByteArray().toUpper();
}

// A parameter value as written, shared where it is a common one.
QByteArray parameterValue(QByteArrayView value) {
    static const QByteArray common[] = {
        "CELL",     "HOME", "WORK", "VOICE", "PREF",  "FAX",  "UTF-8", "QUOTED-PRINTABLE",
        "INTERNET", "cell", "home", "work",  "voice", "pref", "fax",   "internet"};
    for (const QByteArray& known : common)
        if (value == QByteArrayView(known))
            return known;
    return unescapeParameter(value.toByteArray());
}

// The pieces of the head between semicolons outside quotes, quotes kept (storage holds them
// where the head has quotes).
std::vector<QByteArrayView> headPieces(QByteArrayView head, std::vector<QByteArray>& storage) {
    std::vector<QByteArrayView> pieces;
    if (head.contains('"')) {
        storage = splitOutsideQuotes(head.toByteArray(), ';', true);
        for (const QByteArray& piece : storage)
            pieces.push_back(piece);
        return pieces;
    }
    qsizetype start = 0;
    for (qsizetype at = head.indexOf(';'); at >= 0; start = at + 1, at = head.indexOf(';', start))
        pieces.push_back(head.sliced(start, at - start));
    pieces.push_back(head.sliced(start));
    return pieces;
}

// text: the logical line; it becomes the line's value.
bool parseLine(int number, QByteArray text, ContentLine& out, QString& error) {
    const qsizetype colon = valueColon(text);
    if (colon < 0) {
        error = QStringLiteral("no colon, not a property");
        return false;
    }
    const QByteArrayView head = QByteArrayView(text).first(colon);
    std::vector<QByteArray> storage;
    const std::vector<QByteArrayView> pieces = headPieces(head, storage);
    QByteArrayView name = pieces.front().trimmed();
    QByteArray group;
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
        group = name.first(dot).toByteArray();
        name = name.sliced(dot + 1);
    }
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isNameCharacter)) {
        error = QStringLiteral("\"%1\" is not a property name")
                    .arg(QString::fromUtf8(pieces.front().data(), pieces.front().size()));
        return false;
    }
    out.line = number;
    out.group = std::move(group);
    out.name = upperName(name);
    out.parameters.clear();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const QByteArrayView piece = pieces[i];
        if (isBlank(piece))
            continue;
        Parameter p;
        const qsizetype eq = piece.indexOf('=');
        const QByteArrayView values = eq < 0 ? piece : piece.sliced(eq + 1);
        if (eq >= 0)
            p.name = upperName(piece.first(eq).trimmed());
        if (!values.contains('"') && !values.contains(',')) {
            p.values.push_back(parameterValue(values.trimmed()));
        } else {
            for (const QByteArray& v : splitOutsideQuotes(values.toByteArray(), ',', false))
                p.values.push_back(unescapeParameter(v.trimmed()));
        }
        out.parameters.push_back(std::move(p));
    }
    // The value: what follows the colon, in the line's own buffer.
    text.remove(0, colon + 1);
    out.value = std::move(text);
    return true;
}

} // namespace

std::vector<QByteArray> ContentLine::parameterValues(const QByteArray& upperName) const {
    std::vector<QByteArray> found;
    const bool bareMayCount = upperName == "ENCODING" || upperName == "TYPE";
    for (const Parameter& p : parameters) {
        // Only a parameter of that name, or a bare one (of 2.1) that may stand for it.
        if (p.name.isEmpty() ? !bareMayCount : p.name != upperName)
            continue;
        for (const QByteArray& quotedList : p.values) {
            // TYPE="voice,cell" is two types.
            for (const QByteArray& raw : quotedList.split(',')) {
                const QByteArray v = raw.trimmed().toUpper();
                QByteArray key = p.name;
                if (key.isEmpty()) {
                    if (v == "QUOTED-PRINTABLE" || v == "BASE64" || v == "8BIT" || v == "7BIT")
                        key = "ENCODING";
                    else
                        key = "TYPE";
                }
                if (key == upperName && !v.isEmpty())
                    found.push_back(v);
            }
        }
    }
    return found;
}

bool ContentLine::isQuotedPrintable() const {
    for (const QByteArray& v : parameterValues("ENCODING"))
        if (v == "QUOTED-PRINTABLE" || v == "QP")
            return true;
    return false;
}

std::vector<ContentLine> splitContentLines(const QByteArray& bytes, QStringList& errors) {
    std::vector<ContentLine> result;
    forEachContentLine(bytes, errors,
                       [&result](ContentLine&& line) { result.push_back(std::move(line)); });
    return result;
}

void forEachContentLine(const QByteArray& input, QStringList& errors,
                        const std::function<void(ContentLine&&)>& take) {
    QByteArray bytes = toUtf8IfUtf16(input);
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    const std::vector<PhysicalLine> lines = physicalLines(bytes);

    std::size_t i = 0;
    while (i < lines.size()) {
        const PhysicalLine& first = lines[i++];
        if (isBlank(first.text))
            continue;
        LogicalLine logical{first.number, first.text.toByteArray()};
        auto folded = [&lines](std::size_t at) {
            return at < lines.size() && !lines[at].text.isEmpty() &&
                   (lines[at].text[0] == ' ' || lines[at].text[0] == '\t');
        };
        for (;;) {
            // A soft line break of QUOTED-PRINTABLE: "=" at the end, the value goes on below.
            // The "=" goes first, also when the line below is folded as well (its one space
            // or tab then goes too), or it would stay in the value.
            if (i < lines.size() && logical.text.endsWith('=')) {
                ContentLine probe;
                QString ignored;
                if (parseLine(logical.number, logical.text, probe, ignored) &&
                    probe.isQuotedPrintable()) {
                    logical.text.chop(1);
                    logical.text += lines[i].text.sliced(folded(i) ? 1 : 0);
                    ++i;
                    continue;
                }
            }
            if (folded(i)) {
                logical.text += lines[i++].text.sliced(1);
                continue;
            }
            break;
        }
        ContentLine line;
        QString error;
        if (parseLine(logical.number, std::move(logical.text), line, error))
            take(std::move(line));
        else
            errors << QStringLiteral("line %1: %2").arg(logical.number).arg(error);
    }
}

} // namespace plat::vcard
