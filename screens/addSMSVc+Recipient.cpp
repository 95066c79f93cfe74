// The editor's recipient from the address book.
#include "platform/contacts/picker/PeoplePickerNavigationController.h"
#include "platform/foundation/Log.h"
#include "screens/addSMSVc.h"
#include "screens/addSMSVcValues.h"

using namespace addSMSVcValues;

namespace {

// The name the editor shows and stores for a person: "last first", or the one name the person
// has. A person known by neither goes by the name the address book shows for them: the full
// name, else (a company, say) the organisation's name; empty when there is none of these.
QString recipientName(const plat::ABRecordRef& person) {
    const QString last = plat::ABRecordCopyValue(person, plat::kABPersonLastNameProperty).string();
    const QString first =
        plat::ABRecordCopyValue(person, plat::kABPersonFirstNameProperty).string();
    if (!last.isEmpty() && !first.isEmpty())
        return plat::format("%@ %@", last, first);
    if (!first.isEmpty())
        return plat::format("%@", first);
    if (!last.isEmpty())
        return plat::format("%@", last);
    return plat::ABRecordCopyCompositeName(person);
}

} // namespace

void addSMSVc::addNumber() {
    auto picker = std::make_shared<plat::PeoplePickerNavigationController>();
    picker->setPeoplePickerDelegate(
        std::weak_ptr<plat::ABPeoplePickerNavigationControllerDelegate>(plat::retained(this)));
    picker->setDisplayedProperties(plat::Array{plat::Value(int(plat::kABPersonPhoneProperty))});
    presentModalViewController(std::move(picker), true);
}

void addSMSVc::peoplePickerNavigationControllerDidCancel(plat::PeoplePickerNavigationController&) {
    dismissModalViewControllerAnimated(true);
}

bool addSMSVc::peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
    plat::PeoplePickerNavigationController&, const plat::ABRecordRef&) {
    return true;
}

bool addSMSVc::peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
    plat::PeoplePickerNavigationController&, const plat::ABRecordRef& person,
    plat::ABPropertyID property, plat::ABMultiValueIdentifier identifier) {
    const plat::ABMultiValueRef phones = plat::ABRecordCopyValue(person, property).multiValue();
    const int index = plat::ABMultiValueGetIndexForIdentifier(phones, identifier);
    if (index < 0) {
        // Nothing to take: the picker reported a value the person does not hold.
        plat::logError(QStringLiteral("editor: the picked person holds no value %1 of property "
                                      "%2; the recipient stays as it was")
                           .arg(identifier)
                           .arg(property));
        dismissModalViewControllerAnimated(true);
        return false;
    }
    const QString number = plat::ABMultiValueCopyValueAtIndex(phones, index);

    QString name = recipientName(person);
    const bool named = !name.isEmpty();
    // With no name at all, the field shows the number itself and the record carries no name.
    if (numberField)
        numberField->setText(named ? name : number);
    nameString =
        named ? plat::format("%@", numberField ? numberField->text() : name) : QStringLiteral("");
    m_recipientShown = named ? name : number;
    m_recipientChosen = true;

    sendTimeTest();
    dismissModalViewControllerAnimated(true);
    if (numberField)
        numberField->resignFirstResponder();
    numberString = number;
    return false;
}
