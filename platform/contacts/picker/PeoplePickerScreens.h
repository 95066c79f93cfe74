#pragma once

#include "platform/contacts/Person.h"
#include "platform/contacts/picker/PickerChoices.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace plat {

class PickerRow;

// The people picker's first screen: "All Contacts", one row a person.
class PeoplePickerListScreen : public ViewController {
public:
    explicit PeoplePickerListScreen(std::weak_ptr<PickerChoices> picker);
    QString className() const override { return QStringLiteral("ABPeoplePickerListScreen"); }
    void loadView() override;
    void viewDidLoad() override;
    // The picker's list is its own, not the application's: it stays loaded.
    void didReceiveMemoryWarning() override {}
    QList<PickerRow*> rows();
    void cancelTapped();

private:
    std::weak_ptr<PickerChoices> m_picker;
};

// The second screen: one person's displayed properties, one row a value.
class PeoplePickerPersonScreen : public ViewController {
public:
    struct Row {
        ABPropertyID property;
        ABMultiValueIdentifier identifier; // kABMultiValueInvalidIdentifier: single-valued
        QString label;
        QString text;
    };

    PeoplePickerPersonScreen(std::weak_ptr<PickerChoices> picker,
                             ABRecordRef person, const std::vector<ABPropertyID>& properties);
    QString className() const override { return QStringLiteral("ABPeoplePickerPersonScreen"); }
    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override {}
    const ABRecordRef& person() const { return m_person; }
    const std::vector<Row>& values() const { return m_rows; }
    QList<PickerRow*> rows();
    void cancelTapped();

private:
    std::weak_ptr<PickerChoices> m_picker;
    ABRecordRef m_person;
    std::vector<Row> m_rows;
    bool m_phonesOnly;
};

// The rows of a person's screen for the properties, in that order.
std::vector<PeoplePickerPersonScreen::Row>
displayedValues(const ABRecordRef& person, const std::vector<ABPropertyID>& properties);

} // namespace plat
