#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <QString>

// The texts that the screens make from a message record (send time, recipient number, recipient
// name, message text; a plat::Value holding the array, as the lists hold them): the list rows,
// and the editor's show mode and its fields. Every function reads the record safely: a missing
// element or one of another type counts as an empty string or as no date (which gives an empty
// date or time text).
namespace RecordTexts {

// The date pattern of every date shown: weekday, month, day, and the calendar year.
inline constexpr const char* kDatePattern = "EEE MMM d, yyy";

// The record's elements, read safely.
plat::Date sendTime(const plat::Value& record);
QString number(const plat::Value& record);
QString name(const plat::Value& record);
QString text(const plat::Value& record);

// The recipient name when it is not empty, else the recipient number.
QString nameOrNumber(const plat::Value& record);

// The short date style and the short time style joined by one space ("%@ %@"); empty for no
// date.
QString rowDateTime(const plat::Date& date);
QString rowDateTime(const plat::Value& record);

// kDatePattern in the current locale and the device's time zone.
QString dateText(const plat::Date& date);
QString dateText(const plat::Value& record);

// The short time style alone, in the current locale and the device's time zone.
QString timeText(const plat::Date& date);
QString timeText(const plat::Value& record);

// The length in UTF-16 code units, in decimal ("%d").
QString characterCount(const QString& text);
QString characterCount(const plat::Value& record);

} // namespace RecordTexts
