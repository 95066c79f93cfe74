#pragma once

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace plat {

// Property-list files: the XML encoding read by XmlReader and printed by XmlPrinter, the binary
// one read through libplist's C API.
class PropertyList {
public:
    // The XML encoding: declaration, doctype, <plist version="1.0">, dates in UTC as ISO 8601
    // whole seconds, strings with the XML escapes, an empty array as <array/>.
    static QByteArray toXml(const Value& root);

    // The XML or the binary encoding; none when the bytes are not a property list, or hold a
    // date element whose text is no UTC date and time of the years 1 to 9999, as toXml writes
    // them. XML is parsed in the bytes themselves when the caller hands them over (std::move).
    static std::optional<Value> fromData(QByteArray bytes);
    static std::optional<Value> readFile(const QString& path);

    // A file whose root is an array; none when it cannot be read or its root is not an array.
    static std::optional<Array> readArrayFile(const QString& path);

    // The XML encoding of the whole value, written atomically (FileManager::writeAtomically).
    // False, with an error in the log, when it could not be written; the old file stays whole.
    static bool writeFile(const Value& root, const QString& path);
    // The same for a list, encoded where it is: a list of thousands of records is not copied.
    static bool writeFile(const Array& root, const QString& path);
};

} // namespace plat
