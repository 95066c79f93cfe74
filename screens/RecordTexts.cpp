#include "screens/RecordTexts.h"

#include "messages/MessageRecord.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"

namespace RecordTexts {

plat::Date sendTime(const plat::Value& record) {
    return messages::recordSendTime(record).value_or(plat::Date());
}

QString number(const plat::Value& record) {
    return messages::recordString(record, messages::kNumber);
}

QString name(const plat::Value& record) {
    return messages::recordString(record, messages::kName);
}

QString text(const plat::Value& record) {
    return messages::recordString(record, messages::kText);
}

QString nameOrNumber(const plat::Value& record) {
    const QString recipientName = name(record);
    return recipientName.length() > 0 ? recipientName : number(record);
}

QString rowDateTime(const plat::Date& date) {
    using plat::DateFormatter;
    using Style = plat::DateFormatterStyle;
    if (!date.isValid())
        return QString();
    return plat::format("%@ %@",
                        DateFormatter::localizedStringFromDate(date, Style::Short, Style::None),
                        DateFormatter::localizedStringFromDate(date, Style::None, Style::Short));
}

QString rowDateTime(const plat::Value& record) {
    return rowDateTime(sendTime(record));
}

QString dateText(const plat::Date& date) {
    plat::DateFormatter formatter;
    formatter.setLocale(plat::Locale::currentLocale());
    formatter.setDateFormat(QString::fromLatin1(kDatePattern));
    return formatter.stringFromDate(date);
}

QString dateText(const plat::Value& record) {
    return dateText(sendTime(record));
}

QString timeText(const plat::Date& date) {
    using Style = plat::DateFormatterStyle;
    return plat::DateFormatter::localizedStringFromDate(date, Style::None, Style::Short);
}

QString timeText(const plat::Value& record) {
    return timeText(sendTime(record));
}

QString characterCount(const QString& text) {
    return plat::format("%d", int(text.length()));
}

QString characterCount(const plat::Value& record) {
    return characterCount(text(record));
}

} // namespace RecordTexts
