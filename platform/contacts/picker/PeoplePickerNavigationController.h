#pragma once

#include "platform/contacts/AddressBook.h"
#include "platform/contacts/picker/PeoplePickerDelegate.h"
#include "platform/contacts/picker/PickerChoices.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NavigationController.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace plat {

class PeoplePickerListScreen;
class PeoplePickerPersonScreen;
class PickerCell;
class PickerRow;

// The platform's people picker: a navigation stack of its own, presented modally by the
// application (presentModalViewController) and closed by its delegate. It lists the people of
// the address book by name (sorted), and, for the person tapped, that person's displayed
// properties; Cancel sits on the right of its bar on both screens.
//
// Made with std::make_shared (alloc/init): it reads the address book (AddressBook::load()) as
// it is made, so it shows the file as it is then.
//
// The delegate is held without ownership. Its callbacks run on the main thread, after the tap
// that caused them has been handled, so a delegate may close (and so free) the picker from
// within them. Without a delegate, Cancel closes the picker itself and a person's values show.
class PeoplePickerNavigationController : public NavigationController, public PickerChoices {
public:
    PeoplePickerNavigationController();
    explicit PeoplePickerNavigationController(std::shared_ptr<AddressBook> book);
    ~PeoplePickerNavigationController() override;

    QString className() const override {
        return QStringLiteral("ABPeoplePickerNavigationController");
    }

    void
    setPeoplePickerDelegate(std::weak_ptr<ABPeoplePickerNavigationControllerDelegate> delegate);
    std::shared_ptr<ABPeoplePickerNavigationControllerDelegate> peoplePickerDelegate() const;

    // The properties a person's screen shows: an array of property identifiers as numbers
    // (kABPersonPhoneProperty alone: the phone numbers alone). Unset or empty: phones and mail
    // addresses. An element that is no known property is logged and left out.
    void setDisplayedProperties(const Array& properties);
    Array displayedProperties() const;
    std::vector<ABPropertyID> shownProperties() const;

    // The people in the order listed, and the name each is listed by (PickerChoices.h).
    const std::vector<ABRecordRef>& listedPeople() const override { return m_listed; }
    bool takesTaps() const override;
    const QString& listedNameAt(std::size_t index) const override { return m_names.at(index); }
    // The person listed under name (the first such), or null.
    ABRecordRef personListed(const QString& name) const;
    // The person whose values are on screen (null while the list is).
    ABRecordRef shownPerson() const;

    // What the user's taps do, at once (the rows and the Cancel button queue these).
    void cancel() override;
    // Asks the delegate; true when the picker went on to the person's values.
    bool selectPerson(const ABRecordRef& person) override;
    // A value of the shown person: property and the value's identifier (invalid for a
    // single-valued property). Returns the delegate's answer (false without a delegate).
    bool selectValue(ABPropertyID property, ABMultiValueIdentifier identifier) override;

    // The widgets a user taps (automation, tests): rows of the list and of the person's
    // screen, and the Cancel button of the bar shown. Null when not on screen.
    // The row of the list is scrolled into view first, as the user would scroll to it.
    PickerCell* rowForPerson(const QString& listedName);
    PickerRow* rowForValue(const QString& text);
    QWidget* cancelButton();

    // The picker presented now that is on screen, if any (automation).
    static std::shared_ptr<PeoplePickerNavigationController> openPicker();

    void loadView() override;

private:
    void ensureStack();
    std::shared_ptr<PeoplePickerListScreen> listScreen() const;
    std::shared_ptr<AddressBook> m_book;
    std::vector<ABRecordRef> m_listed;
    std::vector<QString> m_names; // of m_listed, in its order
    std::weak_ptr<ABPeoplePickerNavigationControllerDelegate> m_delegate;
    Array m_displayedProperties;
    std::shared_ptr<PeoplePickerListScreen> m_list;
};

using ABPeoplePickerNavigationController = PeoplePickerNavigationController;

} // namespace plat
