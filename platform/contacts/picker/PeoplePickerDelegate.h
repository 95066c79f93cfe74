#pragma once

#include "platform/contacts/Person.h"

namespace plat {

class PeoplePickerNavigationController;

// What the people picker calls on its delegate, on the main thread. The delegate closes the
// picker (dismissModalViewControllerAnimated on the controller that presented it).
class ABPeoplePickerNavigationControllerDelegate {
public:
    virtual ~ABPeoplePickerNavigationControllerDelegate() = default;
    // Cancel was tapped.
    virtual void
    peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker) = 0;
    // A person was tapped. True: the picker goes on to show that person's displayed properties;
    // false: it stays on the list.
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        PeoplePickerNavigationController& picker, const ABRecordRef& person) = 0;
    // One value of the person was tapped: property names it, identifier is its identifier in the
    // list (kABMultiValueInvalidIdentifier for a single-valued property). True: the picker does
    // its default action, which here is nothing more; false: nothing either.
    virtual bool
    peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        PeoplePickerNavigationController& picker, const ABRecordRef& person, ABPropertyID property,
        ABMultiValueIdentifier identifier) = 0;
};

using PeoplePickerNavigationControllerDelegate = ABPeoplePickerNavigationControllerDelegate;

} // namespace plat
