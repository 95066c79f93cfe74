#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <optional>

namespace messages {

// A message record is a four-element array, always in this order. Records are made whole and
// never changed in place; lists hold them as plat::Value so that a record read from a file is
// written back exactly as it was, even one of another shape.
enum RecordElement : std::size_t {
    kSendTime = 0, // date: the moment from which the message is due
    kNumber = 1,   // string: the recipient's address, as typed or as the address book held it
    kName = 2,     // string: the recipient's name, may be empty
    kText = 3,     // string: the message, may be empty
    kRecordElements = 4,
};

// A record read out of a list, with every element of the type it must have.
struct MessageRecord {
    plat::Date sendTime;
    QString number;
    QString name;
    QString text;

    // None when the value is not an array, lacks one of the four elements, or holds another
    // type in one of them. Such a record is kept as it is: never due, never sent, never dropped.
    static std::optional<MessageRecord> read(const plat::Value& record);
    plat::Value toValue() const;
};

// A new record: the four elements in order; a missing text or name is an empty string.
plat::Value makeRecord(const plat::Date& sendTime, const QString& number, const QString& name,
                       const QString& text);

// The element at index, or none when the record is not an array or is too short.
plat::Value recordElement(const plat::Value& record, std::size_t index);
// The element as text, or an empty string when it is missing or not a string.
QString recordString(const plat::Value& record, std::size_t index);
// The send time, or none when it is missing or not a date.
std::optional<plat::Date> recordSendTime(const plat::Value& record);

// The due test: a well-formed record whose send time lies before now by more than zero
// seconds. An interval of zero or less, or one that is not a number, is not due.
bool isDue(const plat::Value& record, const plat::Date& now);

} // namespace messages
