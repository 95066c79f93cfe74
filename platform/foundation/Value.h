#pragma once

#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace plat {

class Value;
using Array = std::vector<Value>;
using Dictionary = std::vector<std::pair<QString, Value>>; // keys in file order

// One property-list value of any type, so that a list read from a file is written back with
// every element it held, also those of types the application does not use.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, QString, Date,
                                 QByteArray, Array, Dictionary>;
    // The alternatives of Storage by index, for a switch over storage().index().
    enum Index : std::size_t {
        kNone,
        kBool,
        kInteger,
        kReal,
        kString,
        kDate,
        kData,
        kArray,
        kDictionary,
    };

    Value() = default;
    Value(bool v) : m_v(v) {}
    Value(int v) : m_v(std::int64_t(v)) {}
    Value(std::int64_t v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const QString& v) : m_v(v) {}
    Value(QString&& v) : m_v(std::move(v)) {}
    Value(const char* v) : m_v(QString::fromUtf8(v)) {}
    Value(const Date& v) : m_v(v) {}
    Value(const QByteArray& v) : m_v(v) {}
    Value(QByteArray&& v) : m_v(std::move(v)) {}
    Value(Array v) : m_v(std::move(v)) {}
    Value(Dictionary v) : m_v(std::move(v)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isBool() const { return std::holds_alternative<bool>(m_v); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_v); }
    bool isReal() const { return std::holds_alternative<double>(m_v); }
    bool isString() const { return std::holds_alternative<QString>(m_v); }
    bool isDate() const { return std::holds_alternative<Date>(m_v); }
    bool isData() const { return std::holds_alternative<QByteArray>(m_v); }
    bool isArray() const { return std::holds_alternative<Array>(m_v); }
    bool isDictionary() const { return std::holds_alternative<Dictionary>(m_v); }

    // The value, or an empty/NaN value when it holds another type.
    QString toString() const;
    Date toDate() const;
    const Array& toArray() const;
    const Dictionary& toDictionary() const;
    bool toBool() const;
    std::int64_t toInteger() const;
    double toReal() const;
    QByteArray toData() const;
    // The array, moved out of a value that holds one (else an empty array).
    Array takeArray() &&;
    // The entry of a dictionary by key, or none.
    Value operator[](const QString& key) const;

    const Storage& storage() const { return m_v; }
    friend bool operator==(const Value& a, const Value& b) { return a.m_v == b.m_v; }

private:
    Storage m_v;
};
static_assert(
    std::is_same_v<std::variant_alternative_t<Value::kDictionary, Value::Storage>, Dictionary>);

// Makes every key of the dictionary stand once, as property-list readers take a file that gives
// one twice: in the place where it first stands, with the value it was given last.
void keepLastOfRepeatedKeys(Dictionary& entries);

// A readable, nested description of a value, as the log prints it for "%@":
// arrays in parentheses, one element a line, indented; strings quoted when they hold more than
// letters and digits; dates as "2027-03-28 09:30:00 +0000".
QString describe(const Value& value);
QString describe(const Array& array);

} // namespace plat
