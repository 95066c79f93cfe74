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
        QByteArray xml;                  // empty when the value cannot be written, or was streamed
        QString failure;                 // why it cannot be written, then
        bool replacedCharacters = false; // characters XML cannot hold were written as U+FFFD
        int writeError = 0;              // the errno of a write to the descriptor that failed
    };
    static Result print(const Value& root);
    static Result print(const Array& root); // the same as for Value(root), without the copy

    // The same bytes written to fd as they are printed, a megabyte at a time: a long list
    // needs no buffer of its size. On a failure what was written so far is to be thrown away.
    static Result print(const Value& root, int fd);
    static Result print(const Array& root, int fd);
};

} // namespace plat
