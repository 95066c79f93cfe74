/*
 * Turns the raw value of a content line into text and takes structured text apart. decodeText
 * undoes the transfer encoding first and the charset second, as the charset describes the decoded
 * bytes. Its result still holds the backslash escapes; splitValue keeps them too, so callers split
 * first and unescape each part last.
 */
#include "platform/contacts/VCardValue.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>

namespace plat::vcard {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Works on bytes, since one character may span several escapes: "=C3=BC" gives the two bytes C3
// BC, which become a single letter only in the charset step. An "=" without two hex digits after
// it stays as it is.
QByteArray decodeQuotedPrintable(const QByteArray& in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size()) {
            const int hi = hexDigit(in[i + 1]);
            const int lo = hexDigit(in[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// ok is false when ICU does not know the charset.
QString decodeWith(const char* charset, const QByteArray& bytes, bool* ok) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(charset, &status));
    if (U_FAILURE(status)) {
        *ok = false;
        return {};
    }
    *ok = true;
    if (bytes.isEmpty())
        return {};
    // Room for two UTF-16 units a byte and a terminator. If that were too small, ICU would report
    // a failure status and ok would become false.
    QString out(bytes.size() * 2 + 1, Qt::Uninitialized);
    const int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                      bytes.constData(), int32_t(bytes.size()), &status);
    // A known charset whose conversion fails ends here as well, so ok covers both cases.
    if (U_FAILURE(status)) {
        *ok = false;
        return {};
    }
    out.truncate(length);
    return out;
}

QString decodeUtf8OrLegacy(const QByteArray& bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return QString::fromLatin1(bytes); // ASCII reads the same in every one of them
    // UTF-8 is tried before the code page because windows-1252 would read the two bytes of one
    // UTF-8 letter as two wrong ones without complaint. In the other direction the error shows:
    // "Z", FC, "rich" is not valid UTF-8, and windows-1252 reads it as "Zürich".
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    bool ok = false;
    QString legacy = decodeWith("windows-1252", bytes, &ok);
    return ok ? legacy : QString::fromLatin1(bytes);
}

} // namespace

QString decodeText(const ContentLine& line, QStringList& errors) {
    QByteArray bytes = line.value;
    // parameterValues gives upper case, so the comparisons need only one spelling. Other
    // encodings, such as 8BIT, leave the bytes alone.
    for (const QByteArray& encoding : line.parameterValues("ENCODING")) {
        if (encoding == "QUOTED-PRINTABLE" || encoding == "QP") {
            bytes = decodeQuotedPrintable(bytes);
        } else if (encoding == "BASE64" || encoding == "B") {
            bytes = QByteArray::fromBase64(bytes);
        }
    }
    // Only the first CHARSET counts. A missing one is treated like UTF-8, with the same fallback.
    const std::vector<QByteArray> charsets = line.parameterValues("CHARSET");
    if (charsets.empty() || charsets.front() == "UTF-8" || charsets.front() == "UTF8")
        return decodeUtf8OrLegacy(bytes);
    bool ok = false;
    QString text = decodeWith(charsets.front().constData(), bytes, &ok);
    if (ok)
        return text;
    errors << QStringLiteral("line %1: unknown CHARSET %2, read as UTF-8")
                  .arg(line.line)
                  .arg(QString::fromLatin1(charsets.front()));
    return decodeUtf8OrLegacy(bytes);
}

QStringList splitValue(const QString& text, QChar separator) {
    QStringList parts;
    if (!text.contains(u'\\')) {
        // Nothing escaped (most values): a plain split, empty parts kept.
        qsizetype start = 0;
        for (qsizetype at = text.indexOf(separator); at >= 0;
             start = at + 1, at = text.indexOf(separator, start))
            parts << text.mid(start, at - start);
        parts << text.mid(start);
        return parts;
    }
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            // Both the backslash and the character after it are copied, so an escaped separator
            // does not split and unescape can still resolve it: "a\;b;c" split at ";" gives "a\;b"
            // and "c".
            current += c;
            current += text[++i];
            continue;
        }
        if (c == separator) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

QString unescape(const QString& text) {
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u'N') {
                out += u'\n';
                ++i;
                continue;
            }
            // Consuming both characters keeps an escaped backslash from starting another escape:
            // two backslashes and an "n" give one backslash and "n", not a newline. A backslash
            // before some other character, or at the end, stays.
            if (next == u',' || next == u';' || next == u':' || next == u'\\') {
                out += next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace plat::vcard
