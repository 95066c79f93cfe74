/*
 * Answers questions about one person: the display name, the type of a property and a copy of its
 * value. The calls that take a record accept a null one and return an empty or invalid result.
 * ABPersonGetTypeOfProperty and ABRecordCopyValue switch over the same identifiers, so a property
 * added to one needs a matching case in the other.
 */
#include "platform/contacts/Person.h"

#include <QStringList>

namespace plat {

QString Person::compositeName() const {
    if (!formattedName.isEmpty())
        return formattedName;
    // With one name missing, plain concatenation yields the other without a stray space; only a
    // full pair is joined by one.
    if (!firstName.isEmpty() || !lastName.isEmpty())
        return firstName.isEmpty() || lastName.isEmpty() ? firstName + lastName
                                                         : firstName + u' ' + lastName;
    return organization;
}

ABPropertyType ABPersonGetTypeOfProperty(ABPropertyID property) {
    switch (property) {
    case kABPersonFirstNameProperty:
    case kABPersonLastNameProperty:
    case kABPersonMiddleNameProperty:
    case kABPersonPrefixProperty:
    case kABPersonSuffixProperty:
    case kABPersonNicknameProperty:
    case kABPersonOrganizationProperty:
    case kABPersonFormattedNameProperty:
        return ABPropertyType::String;
    case kABPersonPhoneProperty:
    case kABPersonEmailProperty:
        return ABPropertyType::MultiString;
    default:
        return ABPropertyType::Invalid;
    }
}

PropertyValue ABRecordCopyValue(const ABRecordRef& record, ABPropertyID property) {
    if (!record)
        return {};
    auto text = [](const QString& s) { return s.isEmpty() ? PropertyValue() : PropertyValue(s); };
    // Copies the MultiValue itself, not just the pointer, because the record's own list stays
    // mutable through its shared pointer. A null pointer becomes an empty list.
    auto list = [](const std::shared_ptr<MultiValue>& l) {
        return PropertyValue(l ? std::make_shared<const MultiValue>(*l)
                               : std::make_shared<const MultiValue>());
    };
    switch (property) {
    case kABPersonFirstNameProperty:
        return text(record->firstName);
    case kABPersonLastNameProperty:
        return text(record->lastName);
    case kABPersonMiddleNameProperty:
        return text(record->middleName);
    case kABPersonPrefixProperty:
        return text(record->prefix);
    case kABPersonSuffixProperty:
        return text(record->suffix);
    case kABPersonNicknameProperty:
        return text(record->nickname);
    case kABPersonOrganizationProperty:
        return text(record->organization);
    case kABPersonFormattedNameProperty:
        return text(record->formattedName);
    case kABPersonPhoneProperty:
        return list(record->phones);
    case kABPersonEmailProperty:
        return list(record->emails);
    default:
        return {};
    }
}

QString ABRecordCopyCompositeName(const ABRecordRef& record) {
    return record ? record->compositeName() : QString();
}

// A null record gives the same identifier as a Person that has not been given one yet.
ABRecordID ABRecordGetRecordID(const ABRecordRef& record) {
    return record ? record->recordID : kABRecordInvalidID;
}

} // namespace plat
