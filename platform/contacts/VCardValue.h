#pragma once

#include "platform/contacts/VCardLine.h"

#include <QString>
#include <QStringList>

namespace plat::vcard {

// The text of a line's value: QUOTED-PRINTABLE or BASE64 undone, then the bytes read in the
// line's CHARSET (any ICU knows), else as UTF-8; bytes that are not UTF-8 where no charset is
// named are read as Windows-1252, as old phones and mail programs wrote them. Backslash escapes
// are left in, for splitValue.
QString decodeText(const ContentLine& line, QStringList& errors);

// Splits on the separator where it is not escaped; the escapes stay.
QStringList splitValue(const QString& text, QChar separator);

// \n and \N give a line break; \, \; \: and \\ give the character; another backslash stays.
QString unescape(const QString& text);

} // namespace plat::vcard
