#include "platform/foundation/Value.h"

#include "platform/foundation/CivilTime.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace plat {
namespace {

const Array& emptyArray() {
    static const Array empty;
    return empty;
}

const Dictionary& emptyDictionary() {
    static const Dictionary empty;
    return empty;
}

// The letter after the backslash that stands for an ASCII character in a quoted text; 0 for
// the characters that stand as they are.
constexpr auto kEscape = [] {
    std::array<char, 128> escape{};
    escape['"'] = '"';
    escape['\\'] = '\\';
    escape['\n'] = 'n';
    escape['\r'] = 'r';
    escape['\t'] = 't';
    return escape;
}();

bool isEscaped(char16_t u) {
    return u < 0x80 && kEscape[u];
}

bool isAsciiAlnum(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Everything a description is made of, written unit by unit into one text that doubles as it
// fills, the dates through one calendar: a list's description costs about what its text does.
class Describer {
public:
    QString take() {
        m_out.resize(m_used);
        return std::move(m_out);
    }

    void value(const Value& value, int level) {
        const Value::Storage& v = value.storage();
        switch (v.index()) {
        case Value::kString: // the most of any list
            quoted(std::get<QString>(v));
            return;
        case Value::kDate:
            date(std::get<Date>(v));
            return;
        case Value::kArray:
            array(std::get<Array>(v), level);
            return;
        case Value::kDictionary:
            dictionary(std::get<Dictionary>(v), level);
            return;
        case Value::kBool:
            latin1(std::get<bool>(v) ? "1" : "0");
            return;
        case Value::kInteger:
            latin1(QString::number(std::get<std::int64_t>(v)).toStdString());
            return;
        case Value::kReal:
            latin1(QString::number(std::get<double>(v), 'g', 17).toStdString());
            return;
        case Value::kData:
            data(std::get<QByteArray>(v));
            return;
        default:
            latin1("(null)");
        }
    }

    void array(const Array& items, int level) {
        if (items.empty()) {
            latin1("()");
            return;
        }
        latin1("(\n");
        for (std::size_t i = 0; i < items.size(); ++i) {
            indent(level + 1);
            value(items[i], level + 1);
            latin1(i + 1 < items.size() ? ",\n" : "\n");
        }
        indent(level);
        latin1(")");
    }

private:
    char16_t* room(qsizetype n) {
        if (m_used + n > m_out.size())
            m_out.resize(std::max(m_used + n, m_out.size() * 2));
        return reinterpret_cast<char16_t*>(m_out.data()) + m_used;
    }

    void latin1(std::string_view text) {
        char16_t* p = room(qsizetype(text.size()));
        for (char c : text)
            *p++ = char16_t(static_cast<unsigned char>(c));
        m_used += qsizetype(text.size());
    }

    void indent(int level) {
        const qsizetype n = qsizetype(level) * 4;
        std::fill_n(room(n), n, u' ');
        m_used += n;
    }

    // Letters and digits of ASCII stand bare; anything else is quoted, so that spaces,
    // punctuation and empty strings stay visible, with quotes, backslashes and the line-end
    // characters escaped.
    void quoted(QStringView text) {
        const auto* u = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        char16_t* p = room(2 * n + 2);
        qsizetype bare = 0;
        while (bare < n && isAsciiAlnum(u[bare]))
            ++bare;
        if (n > 0 && bare == n) {
            std::copy_n(u, n, p);
            m_used += n;
            return;
        }
        char16_t* const start = p;
        *p++ = u'"';
        p = std::copy_n(u, bare, p);
        for (qsizetype i = bare; i < n;) {
            qsizetype run = i; // up to the next character to escape, copied at once
            while (run < n && !isEscaped(u[run]))
                ++run;
            p = std::copy_n(u + i, run - i, p);
            if (run == n)
                break;
            *p++ = u'\\';
            *p++ = char16_t(kEscape[u[run]]);
            i = run + 1;
        }
        *p++ = u'"';
        m_used += p - start;
    }

    // "2027-03-28 09:30:00 +0000", quoted as a string holding spaces is; a date of no year of
    // four digits as its seconds.
    void date(const Date& date) {
        if (!date.isValid()) {
            latin1("\"(null)\"");
            return;
        }
        const std::optional<CivilTime> t = m_calendar.civilTime(date.unixSeconds());
        if (!t || t->year < kFirstListYear || t->year > kLastListYear) {
            quoted(QString::number(date.unixSeconds(), 'f', 0));
            return;
        }
        char text[kIsoDateLength + 8];
        text[0] = '"';
        writeIsoDate(*t, text + 1); // YYYY-MM-DDTHH:MM:SSZ
        text[11] = ' ';
        std::memcpy(text + 20, " +0000\"", 7);
        latin1(std::string_view(text, 27));
    }

    void data(const QByteArray& bytes) {
        latin1("<");
        const QByteArray hex = bytes.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 8) {
            if (i > 0)
                latin1(" ");
            latin1(std::string_view(hex.constData() + i,
                                    std::size_t(std::min<qsizetype>(8, hex.size() - i))));
        }
        latin1(">");
    }

    void dictionary(const Dictionary& entries, int level) {
        if (entries.empty()) {
            latin1("{}");
            return;
        }
        latin1("{\n");
        for (const auto& [key, item] : entries) {
            indent(level + 1);
            quoted(key);
            latin1(" = ");
            value(item, level + 1);
            latin1(";\n");
        }
        indent(level);
        latin1("}");
    }

    QString m_out; // its size is the room; m_used of it is written
    qsizetype m_used = 0;
    CivilCalendar m_calendar;
};

} // namespace

QString Value::toString() const {
    const QString* s = std::get_if<QString>(&m_v);
    return s ? *s : QString();
}

Date Value::toDate() const {
    const Date* d = std::get_if<Date>(&m_v);
    return d ? *d : Date();
}

const Array& Value::toArray() const {
    const Array* a = std::get_if<Array>(&m_v);
    return a ? *a : emptyArray();
}

const Dictionary& Value::toDictionary() const {
    const Dictionary* d = std::get_if<Dictionary>(&m_v);
    return d ? *d : emptyDictionary();
}

bool Value::toBool() const {
    const bool* b = std::get_if<bool>(&m_v);
    return b ? *b : false;
}

std::int64_t Value::toInteger() const {
    const std::int64_t* i = std::get_if<std::int64_t>(&m_v);
    return i ? *i : 0;
}

double Value::toReal() const {
    const double* d = std::get_if<double>(&m_v);
    return d ? *d : std::numeric_limits<double>::quiet_NaN();
}

QByteArray Value::toData() const {
    const QByteArray* d = std::get_if<QByteArray>(&m_v);
    return d ? *d : QByteArray();
}

Array Value::takeArray() && {
    Array* a = std::get_if<Array>(&m_v);
    return a ? std::move(*a) : Array();
}

Value Value::operator[](const QString& key) const {
    for (const auto& [k, v] : toDictionary())
        if (k == key)
            return v;
    return Value();
}

void keepLastOfRepeatedKeys(Dictionary& entries) {
    if (entries.size() < 2)
        return;
    QHash<QString, std::size_t> first;
    first.reserve(qsizetype(entries.size()));
    Dictionary kept;
    kept.reserve(entries.size());
    for (auto& entry : entries) {
        const auto seen = first.constFind(entry.first);
        if (seen == first.constEnd()) {
            first.insert(entry.first, kept.size());
            kept.push_back(std::move(entry));
        } else {
            kept[*seen].second = std::move(entry.second);
        }
    }
    entries = std::move(kept);
}

QString describe(const Value& value) {
    Describer describer;
    describer.value(value, 0);
    return describer.take();
}

QString describe(const Array& array) {
    Describer describer;
    describer.array(array, 0);
    return describer.take();
}

} // namespace plat
