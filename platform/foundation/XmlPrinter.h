#pragma once

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

namespace plat {

// Prints the XML encoding of a property list straight into one buffer, byte for byte as the
// list files have always been written: declaration, doctype, <plist version="1.0">, one element
// a line indented by tabs, an empty array as <array/>, dates in UTC as ISO 8601 whole seconds of
// any year 1 to 9999, strings with &amp; &lt; &gt; and carriage returns as &#13;, data in base64
// lines that shorten with the indentation, reals as printf's %.17g in the C locale.
class XmlPrinter {
public:
    struct Result {
        QByteArray xml;           // empty when the value cannot be written
        QString failure;          // why, then
        bool replacedCharacters;  // characters XML cannot hold were written as U+FFFD
    };
    static Result print(const Value& root);
    static Result print(const Array& root); // the same as for Value(root), without the copy
};

} // namespace plat
