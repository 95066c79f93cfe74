#pragma once

#include "platform/contacts/MultiValue.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace plat {

using ABRecordID = std::int32_t;
inline constexpr ABRecordID kABRecordInvalidID = -1;

using ABPropertyID = std::int32_t;
inline constexpr ABPropertyID kABPersonFirstNameProperty = 0;
inline constexpr ABPropertyID kABPersonLastNameProperty = 1;
inline constexpr ABPropertyID kABPersonMiddleNameProperty = 2;
inline constexpr ABPropertyID kABPersonPrefixProperty = 3;
inline constexpr ABPropertyID kABPersonSuffixProperty = 4;
inline constexpr ABPropertyID kABPersonNicknameProperty = 5;
inline constexpr ABPropertyID kABPersonOrganizationProperty = 6;
inline constexpr ABPropertyID kABPersonPhoneProperty = 7;
inline constexpr ABPropertyID kABPersonEmailProperty = 8;
inline constexpr ABPropertyID kABPersonFormattedNameProperty = 9; // a vCard's FN

enum class ABPropertyType { Invalid, String, MultiString };
ABPropertyType ABPersonGetTypeOfProperty(ABPropertyID property);

// One person of the address book. Read-only once the book has loaded it.
struct Person {
    ABRecordID recordID = kABRecordInvalidID;
    QString formattedName; // FN
    QString firstName;
    QString lastName;
    QString middleName;
    QString prefix;
    QString suffix;
    QString nickname;
    QString organization;
    std::shared_ptr<MultiValue> phones = std::make_shared<MultiValue>();
    std::shared_ptr<MultiValue> emails = std::make_shared<MultiValue>();

    // The name lists show: the formatted name, else "first last" (either alone when the other
    // is missing), else the organisation; empty when the person has none of them.
    QString compositeName() const;
};

using ABRecordRef = std::shared_ptr<const Person>;

// A copy of one property's value: none, a string, or a list of values with identifiers.
class PropertyValue {
public:
    PropertyValue() = default;
    explicit PropertyValue(QString text) : m_text(std::move(text)), m_kind(Kind::String) {}
    explicit PropertyValue(ABMultiValueRef list) : m_list(std::move(list)), m_kind(Kind::List) {}

    bool isNone() const { return m_kind == Kind::None; }
    bool isString() const { return m_kind == Kind::String; }
    bool isMultiValue() const { return m_kind == Kind::List; }
    explicit operator bool() const { return !isNone(); }
    QString string() const { return m_text; }             // empty unless a string
    ABMultiValueRef multiValue() const { return m_list; } // null unless a list

private:
    enum class Kind { None, String, List };
    QString m_text;
    ABMultiValueRef m_list;
    Kind m_kind = Kind::None;
};

// The platform's C calls on a person. A string property the person lacks (or holds empty) gives
// none, as do an unknown property and a null record; a list property always gives a list (empty
// when the person has no such values), a copy that keeps the identifiers.
PropertyValue ABRecordCopyValue(const ABRecordRef& record, ABPropertyID property);
QString ABRecordCopyCompositeName(const ABRecordRef& record);
ABRecordID ABRecordGetRecordID(const ABRecordRef& record);

} // namespace plat
