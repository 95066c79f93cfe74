#include "platform/foundation/Value.h"

#include "platform/foundation/CivilTime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// Letters and digits of ASCII stand bare in a description; anything else is quoted so that
// spaces, punctuation and empty strings stay visible.
bool needsQuotes(QStringView text) {
    if (text.isEmpty())
        return true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool alnum =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!alnum)
            return true;
    }
    return false;
}

void appendQuoted(QString& out, QStringView text) {
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += u'"';
    qsizetype plainFrom = 0; // the run of characters since the last escape, appended at once
    auto escape = [&](qsizetype at, QLatin1StringView replacement) {
        out += text.sliced(plainFrom, at - plainFrom);
        out += replacement;
        plainFrom = at + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'"':
            escape(i, QLatin1StringView("\\\""));
            break;
        case u'\\':
            escape(i, QLatin1StringView("\\\\"));
            break;
        case u'\n':
            escape(i, QLatin1StringView("\\n"));
            break;
        case u'\r':
            escape(i, QLatin1StringView("\\r"));
            break;
        case u'\t':
            escape(i, QLatin1StringView("\\t"));
            break;
        default:
            break;
        }
    }
    out += text.sliced(plainFrom);
    out += u'"';
}

// Everything a description is made of, into one text, the dates through one calendar.
struct Describer {
    QString out;
    CivilCalendar calendar;

    void indent(int level) { out.resize(out.size() + qsizetype(level) * 4, u' '); }

    // "2027-03-28 09:30:00 +0000", quoted as a string holding spaces is.
    void date(const Date& date) {
        if (!date.isValid()) {
            out += QLatin1StringView("\"(null)\"");
            return;
        }
        const std::optional<CivilTime> t = calendar.civilTime(date.unixSeconds());
        if (!t || t->year < kFirstListYear || t->year > kLastListYear) { // no year of four digits
            appendQuoted(out, QString::number(date.unixSeconds(), 'f', 0));
            return;
        }
        char text[kIsoDateLength + 8];
        text[0] = '"';
        writeIsoDate(*t, text + 1); // YYYY-MM-DDTHH:MM:SSZ
        text[11] = ' ';
        std::memcpy(text + 20, " +0000\"", 7);
        out += QLatin1StringView(text, 27);
    }

    void data(const QByteArray& bytes) {
        out += u'<';
        const QByteArray hex = bytes.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 8) {
            if (i > 0)
                out += u' ';
            out += QLatin1StringView(hex.constData() + i, std::min<qsizetype>(8, hex.size() - i));
        }
        out += u'>';
    }

    void array(const Array& items, int level) {
        if (items.empty()) {
            out += QLatin1StringView("()");
            return;
        }
        out += QLatin1StringView("(\n");
        for (std::size_t i = 0; i < items.size(); ++i) {
            indent(level + 1);
            value(items[i], level + 1);
            if (i + 1 < items.size())
                out += u',';
            out += u'\n';
        }
        indent(level);
        out += u')';
    }

    void dictionary(const Dictionary& entries, int level) {
        if (entries.empty()) {
            out += QLatin1StringView("{}");
            return;
        }
        out += QLatin1StringView("{\n");
        for (const auto& [key, item] : entries) {
            indent(level + 1);
            appendQuoted(out, key);
            out += QLatin1StringView(" = ");
            value(item, level + 1);
            out += QLatin1StringView(";\n");
        }
        indent(level);
        out += u'}';
    }

    void value(const Value& value, int level) {
        const auto& v = value.storage();
        if (std::holds_alternative<std::monostate>(v))
            out += QLatin1StringView("(null)");
        else if (const bool* b = std::get_if<bool>(&v))
            out += *b ? u'1' : u'0';
        else if (const std::int64_t* i = std::get_if<std::int64_t>(&v))
            out += QString::number(*i);
        else if (const double* d = std::get_if<double>(&v))
            out += QString::number(*d, 'g', 17);
        else if (const QString* s = std::get_if<QString>(&v))
            appendQuoted(out, *s);
        else if (const Date* date = std::get_if<Date>(&v))
            this->date(*date);
        else if (const QByteArray* bytes = std::get_if<QByteArray>(&v))
            data(*bytes);
        else if (const Array* items = std::get_if<Array>(&v))
            array(*items, level);
        else if (const Dictionary* entries = std::get_if<Dictionary>(&v))
            dictionary(*entries, level);
    }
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

QString describe(const Value& value) {
    Describer describer;
    describer.value(value, 0);
    return std::move(describer.out);
}

QString describe(const Array& array) {
    Describer describer;
    describer.array(array, 0);
    return std::move(describer.out);
}

} // namespace plat
