#pragma once

#include "platform/contacts/Person.h"

#include <QString>

#include <vector>

namespace plat {

// What the people picker's screens ask of the picker that shows them
// (PeoplePickerNavigationController): the people to list, and what the user's taps choose.
class PickerChoices {
public:
    // The people in the order listed, and the name of the one at a place of that list (made
    // once, when the picker is made).
    virtual const std::vector<ABRecordRef>& listedPeople() const = 0;
    virtual const QString& listedNameAt(std::size_t index) const = 0;
    // The name a person is listed by: the composite name, else the nickname, else the first
    // mail address or phone number, else "No Name".
    static QString listedName(const ABRecordRef& person);

    // True while the picker is on screen: a picker that is not takes no taps.
    virtual bool takesTaps() const = 0;
    virtual void cancel() = 0;
    virtual bool selectPerson(const ABRecordRef& person) = 0;
    virtual bool selectValue(ABPropertyID property, ABMultiValueIdentifier identifier) = 0;

protected:
    ~PickerChoices() = default;
};

} // namespace plat
