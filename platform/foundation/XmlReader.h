#pragma once

#include "platform/foundation/Value.h"

#include <QByteArray>

#include <cstddef>
#include <optional>

namespace plat {

// Reads the XML encoding of a property list, parsed in place by pugixml and turned into a value
// without recursion, however deep the file nests.
//
// Every element is checked as it is read: a <date> holds a UTC date and time of the years 1 to
// 9999 (XmlPrinter's form, a fraction allowed and dropped), an <integer> a decimal or 0x number
// of 64 bits, a <real> a number, infinity or nan, <data> base64, a <dict> keys each followed by
// one value, <true/> and <false/> nothing; text stands only in those, character references name
// only characters XML holds, and nothing nests deeper than kMaxPropertyListDepth. Line ends
// read as line feeds, as in any XML reader; a carriage return written as &#13; stays one.
// Bytes that are no such document are none: never a value with some part of it guessed.
class XmlReader {
public:
    // A list in the form the printer writes is parsed a piece of about this many bytes at a
    // time; other documents whole.
    static constexpr std::size_t kPieceBytes = 64 * 1024;

    // The bytes are parsed where they are when no one else holds them (else in a copy), unless
    // they are read in pieces, which leaves them as they are. A piece size of 0 parses every
    // document whole, which reads it alike: for the tests and fuzzers that check so.
    static std::optional<Value> read(QByteArray bytes, std::size_t pieceBytes = kPieceBytes);
};

} // namespace plat
