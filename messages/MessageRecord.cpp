/*
 * Builds message records as plain arrays and reads them back in two ways. MessageRecord::read
 * takes a record whole or not at all, and isDue relies on it. The recordElement family fetches a
 * single element and gives an empty result where it does not fit.
 */
#include "messages/MessageRecord.h"

namespace messages {

std::optional<MessageRecord> MessageRecord::read(const plat::Value& record) {
    if (!record.isArray())
        return std::nullopt;
    const plat::Array& elements = record.toArray();
    // The size is tested first, so the indexing stays in range. A fifth element is accepted but
    // not carried over, so toValue() would not give it back.
    if (elements.size() < kRecordElements || !elements[kSendTime].isDate() ||
        !elements[kNumber].isString() || !elements[kName].isString() || !elements[kText].isString())
        return std::nullopt;
    return MessageRecord{elements[kSendTime].toDate(), elements[kNumber].toString(),
                         elements[kName].toString(), elements[kText].toString()};
}

plat::Value MessageRecord::toValue() const {
    return makeRecord(sendTime, number, name, text);
}

plat::Value makeRecord(const plat::Date& sendTime, const QString& number, const QString& name,
                       const QString& text) {
    // A null QString is still a string element: the file holds <string></string> for it.
    auto string = [](const QString& s) { return plat::Value(s.isNull() ? QString("") : s); };
    return plat::Value(
        plat::Array{plat::Value(sendTime), string(number), string(name), string(text)});
}

plat::Value recordElement(const plat::Value& record, std::size_t index) {
    const plat::Array& elements = record.toArray();
    return index < elements.size() ? elements[index] : plat::Value();
}

QString recordString(const plat::Value& record, std::size_t index) {
    const plat::Value element = recordElement(record, index);
    return element.isString() ? element.toString() : QString("");
}

// Looks at the date alone: a record with a date but no number has a send time, yet isDue() refuses
// it.
std::optional<plat::Date> recordSendTime(const plat::Value& record) {
    const plat::Value element = recordElement(record, kSendTime);
    if (!element.isDate())
        return std::nullopt;
    return element.toDate();
}

bool isDue(const plat::Value& record, const plat::Date& now) {
    const std::optional<MessageRecord> r = MessageRecord::read(record);
    if (!r)
        return false;
    // A send time equal to now gives 0 and is not yet due.
    return now.timeIntervalSinceDate(r->sendTime) > 0.0; // NaN compares false
}

} // namespace messages
