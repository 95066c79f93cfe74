#include "platform/foundation/Value.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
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
bool needsQuotes(const QString& text) {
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

QString quoted(const QString& text) {
    if (!needsQuotes(text))
        return text;
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    out += u'"';
    return out;
}

QString describeDate(const Date& date) {
    if (!date.isValid())
        return QStringLiteral("(null)");
    const double seconds = std::floor(date.unixSeconds());
    if (seconds < -6.2e10 || seconds > 2.5e11) // beyond what a calendar date prints sensibly
        return QString::number(date.unixSeconds(), 'f', 0);
    const QDateTime utc =
        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), QTimeZone::utc());
    return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QString describeData(const QByteArray& data) {
    QString out = QStringLiteral("<");
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 8) {
        if (i > 0)
            out += u' ';
        out += QString::fromLatin1(hex.mid(i, 8));
    }
    out += u'>';
    return out;
}

QString indent(int level) {
    return QString(level * 4, u' ');
}

void describeInto(QString& out, const Value& value, int level);

void describeArrayInto(QString& out, const Array& array, int level) {
    if (array.empty()) {
        out += QStringLiteral("()");
        return;
    }
    out += QStringLiteral("(\n");
    for (std::size_t i = 0; i < array.size(); ++i) {
        out += indent(level + 1);
        describeInto(out, array[i], level + 1);
        if (i + 1 < array.size())
            out += u',';
        out += u'\n';
    }
    out += indent(level);
    out += u')';
}

void describeDictionaryInto(QString& out, const Dictionary& dictionary, int level) {
    if (dictionary.empty()) {
        out += QStringLiteral("{}");
        return;
    }
    out += QStringLiteral("{\n");
    for (const auto& [key, item] : dictionary) {
        out += indent(level + 1);
        out += quoted(key);
        out += QStringLiteral(" = ");
        describeInto(out, item, level + 1);
        out += QStringLiteral(";\n");
    }
    out += indent(level);
    out += u'}';
}

void describeInto(QString& out, const Value& value, int level) {
    const auto& v = value.storage();
    if (std::holds_alternative<std::monostate>(v))
        out += QStringLiteral("(null)");
    else if (const bool* b = std::get_if<bool>(&v))
        out += *b ? u'1' : u'0';
    else if (const std::int64_t* i = std::get_if<std::int64_t>(&v))
        out += QString::number(*i);
    else if (const double* d = std::get_if<double>(&v))
        out += QString::number(*d, 'g', 17);
    else if (const QString* s = std::get_if<QString>(&v))
        out += quoted(*s);
    else if (const Date* date = std::get_if<Date>(&v))
        out += quoted(describeDate(*date));
    else if (const QByteArray* data = std::get_if<QByteArray>(&v))
        out += describeData(*data);
    else if (const Array* array = std::get_if<Array>(&v))
        describeArrayInto(out, *array, level);
    else if (const Dictionary* dictionary = std::get_if<Dictionary>(&v))
        describeDictionaryInto(out, *dictionary, level);
}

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
    QString out;
    describeInto(out, value, 0);
    return out;
}

QString describe(const Array& array) {
    QString out;
    describeArrayInto(out, array, 0);
    return out;
}

} // namespace plat
