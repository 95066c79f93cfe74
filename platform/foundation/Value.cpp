/*
 * Reads a property-list value by type without converting it. An accessor asks the variant for
 * exactly its own type and gives an empty, false, zero or NaN result for anything else. Lookup by
 * key goes through toDictionary, so a value of another type simply has no entries to find.
 */
#include "platform/foundation/Value.h"

#include <QHash>

#include <limits>

namespace plat {
namespace {

// Lives until the program ends, so toArray can return a reference even when there is no array to
// refer to.
const Array& emptyArray() {
    static const Array empty;
    return empty;
}

const Dictionary& emptyDictionary() {
    static const Dictionary empty;
    return empty;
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

// An integer is not widened: a Value holding the integer 3 gives NaN here, which a caller can tell
// from a stored 0.0.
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
            // Only the value is replaced, the earlier place stays: a=1, b=2, a=3 becomes a=3, b=2.
            kept[*seen].second = std::move(entry.second);
        }
    }
    entries = std::move(kept);
}

} // namespace plat
