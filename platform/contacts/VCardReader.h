#pragma once

#include "platform/contacts/Person.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace plat {

// Reads the vCard 2.1, 3.0 and 4.0 files that phones and mail programs export: folded lines,
// CRLF or LF, QUOTED-PRINTABLE with soft line breaks, CHARSET (UTF-8, Latin-1, Windows code
// pages, anything ICU knows), backslash escapes, TYPE parameters in all their spellings, grouped
// properties (item1.TEL with item1.X-ABLabel), N with missing parts, a byte-order mark.
// Unknown properties are skipped. A card without END is still taken; a line that is no property
// and a card with nothing to show are reported in errors and skipped.
class VCardReader {
public:
    struct Result {
        // Value identifiers count from 1 through the whole file; record identifiers are the
        // book's to give.
        std::vector<Person> people;
        QStringList errors; // "line N: what" each
    };
    static Result read(const QByteArray& bytes);
};

} // namespace plat
