#pragma once

#include "platform/contacts/Person.h"
#include "platform/contacts/picker/PickerChoices.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/table/TableViewController.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace plat {

class PickerCell;
class PickerRow;

// The people picker's first screen: "All Contacts", one row a person, in a table that makes
// cells for the rows in view only and reuses them as the list scrolls (a book of 100,000
// people opens and scrolls at once).
class PeoplePickerListScreen : public TableViewController {
public:
    explicit PeoplePickerListScreen(std::weak_ptr<PickerChoices> picker);
    QString className() const override { return QStringLiteral("ABPeoplePickerListScreen"); }
    void loadView() override;
    void viewDidLoad() override;
    // The picker's list is its own, not the application's: it stays loaded.
    void didReceiveMemoryWarning() override {}
    // The rows in view, top to bottom.
    std::vector<PickerCell*> visibleRows();
    // Scrolls the person at that place of the list into view, as the user would, and gives
    // that person's row (null for no such place).
    PickerCell* showRow(int index);
    void cancelTapped();

    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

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

    PeoplePickerPersonScreen(std::weak_ptr<PickerChoices> picker, ABRecordRef person,
                             const std::vector<ABPropertyID>& properties);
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
