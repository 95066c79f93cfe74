#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace plat::vcard {

// One parameter of a content line: TYPE=CELL,VOICE gives name "TYPE" and values
// {"CELL", "VOICE"}; a bare 2.1 parameter (TEL;CELL) gives an empty name and its one value.
// Names are upper case; values are as written, quotes removed, ^-escapes resolved.
struct Parameter {
    QByteArray name;
    std::vector<QByteArray> values;
};

// One logical line of a vCard, unfolded: [group "."] name *(";" parameter) ":" value.
struct ContentLine {
    int line = 0;     // physical line (1-based) where it begins
    QByteArray group; // as written ("item1")
    QByteArray name;  // upper case ("TEL")
    std::vector<Parameter> parameters;
    QByteArray value; // the raw bytes after the colon, soft line breaks of
                      // QUOTED-PRINTABLE joined but not yet decoded

    // Every value of the parameters of that name, upper case, comma lists split (quoted too); the
    // bare parameters of 2.1 count as TYPE, or as ENCODING / CHARSET / VALUE where they name one.
    std::vector<QByteArray> parameterValues(const QByteArray& upperName) const;
    bool isQuotedPrintable() const;
};

// Splits a whole file into content lines: CRLF, LF or CR line ends; a line that starts with a
// space or tab continues the one before (that one character removed); a QUOTED-PRINTABLE value
// that ends in "=" goes on in the next line, the "=" removed (and the space or tab too when that
// line is folded as well). A UTF-8 byte-order mark is dropped and UTF-16 text
// (with a byte-order mark) is taken as UTF-8 from then on. Blank lines are skipped; a line with
// no colon or no name is reported in errors ("line N: ...") and skipped.
std::vector<ContentLine> splitContentLines(const QByteArray& bytes, QStringList& errors);
// The same lines, each handed to take as it is read (nothing is kept of the whole file).
void forEachContentLine(const QByteArray& bytes, QStringList& errors,
                        const std::function<void(ContentLine&&)>& take);

} // namespace plat::vcard
