#include "platform/contacts/VCardLine.h"

#include <QStringDecoder>

#include <algorithm>

namespace plat::vcard {
namespace {

struct PhysicalLine {
    int number;
    QByteArray text;
};

QByteArray toUtf8IfUtf16(const QByteArray& bytes) {
    const bool le = bytes.startsWith("\xff\xfe");
    const bool be = bytes.startsWith("\xfe\xff");
    if (!le && !be)
        return bytes;
    QStringDecoder decode(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QString(decode(bytes.mid(2))).toUtf8();
}

std::vector<PhysicalLine> physicalLines(const QByteArray& bytes) {
    std::vector<PhysicalLine> lines;
    int number = 1;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back({number++, bytes.mid(start, i - start)});
        if (i + 1 < n && bytes[i] == '\r' && bytes[i + 1] == '\n')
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

bool parseLine(const PhysicalLine& logical, ContentLine& out, QString& error) {
    const qsizetype colon = valueColon(logical.text);
    if (colon < 0) {
        error = QStringLiteral("no colon, not a property");
        return false;
    }
    const QByteArray head = logical.text.left(colon);
    out.line = logical.number;
    out.value = logical.text.mid(colon + 1);
    std::vector<QByteArray> pieces = splitOutsideQuotes(head, ';', true);
    QByteArray name = pieces.front().trimmed();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
        out.group = name.left(dot);
        name = name.mid(dot + 1);
    }
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isNameCharacter)) {
        error =
            QStringLiteral("\"%1\" is not a property name").arg(QString::fromUtf8(pieces.front()));
        return false;
    }
    out.name = name.toUpper();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const QByteArray& piece = pieces[i];
        if (piece.trimmed().isEmpty())
            continue;
        Parameter p;
        const qsizetype eq = piece.indexOf('=');
        const QByteArray values = eq < 0 ? piece : piece.mid(eq + 1);
        if (eq >= 0)
            p.name = piece.left(eq).trimmed().toUpper();
        for (const QByteArray& v : splitOutsideQuotes(values, ',', false))
            p.values.push_back(unescapeParameter(v.trimmed()));
        out.parameters.push_back(std::move(p));
    }
    return true;
}

} // namespace

std::vector<QByteArray> ContentLine::parameterValues(const QByteArray& upperName) const {
    std::vector<QByteArray> found;
    for (const Parameter& p : parameters) {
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

std::vector<ContentLine> splitContentLines(const QByteArray& input, QStringList& errors) {
    QByteArray bytes = toUtf8IfUtf16(input);
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    const std::vector<PhysicalLine> lines = physicalLines(bytes);

    std::vector<ContentLine> result;
    std::size_t i = 0;
    while (i < lines.size()) {
        PhysicalLine logical = lines[i++];
        if (logical.text.trimmed().isEmpty())
            continue;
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
                if (parseLine(logical, probe, ignored) && probe.isQuotedPrintable()) {
                    logical.text.chop(1);
                    logical.text += lines[i].text.mid(folded(i) ? 1 : 0);
                    ++i;
                    continue;
                }
            }
            if (folded(i)) {
                logical.text += lines[i++].text.mid(1);
                continue;
            }
            break;
        }
        ContentLine line;
        QString error;
        if (parseLine(logical, line, error))
            result.push_back(std::move(line));
        else
            errors << QStringLiteral("line %1: %2").arg(logical.number).arg(error);
    }
    return result;
}

} // namespace plat::vcard
