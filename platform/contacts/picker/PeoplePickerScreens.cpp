/*
 * Draws the picker's two screens, a table of names and a column of one person's values, and turns
 * taps on them into calls on the picker. Both screens hold the picker weakly and know it only as
 * PickerChoices, so they neither keep it alive nor depend on its class. The list asks it for names
 * as the table needs cells, whereas the person's screen works out its rows once, in its
 * constructor, and makes widgets from them on loading. Every tap, Cancel included, passes through
 * afterTap and reaches the picker from the event loop.
 */
#include "platform/contacts/picker/PeoplePickerScreens.h"

#include "platform/contacts/picker/PickerCell.h"
#include "platform/contacts/picker/PickerRow.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace plat {
namespace {

// Taps act after the event that carried them, so a delegate that closes the picker never frees
// the row being tapped under its own feet. A picker no longer on screen takes no taps.
void afterTap(std::weak_ptr<PickerChoices> picker, std::function<void(PickerChoices&)> action) {
    // The application object receives the call, so it still runs if the row or screen that was
    // tapped has gone. The picker is looked up only then: if an earlier tap in the queue has
    // closed it, this one is dropped. Otherwise p owns it until the action returns.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [picker, action] {
            if (auto p = picker.lock(); p && p->takesTaps())
                action(*p);
        },
        Qt::QueuedConnection);
}

// A white, scrolling column of rows under a header: a person's values.
QWidget* makeColumn(QWidget* header, const std::vector<PickerRow*>& rows, const QString& empty) {
    // The layouts and the scroll area take over the header and rows as children, so they are freed
    // with the view returned. header may be null; empty is the text shown when there are no rows.
    auto* view = new View();
    view->resize(kScreenWidth, applicationFrame().height() - kNavigationBarHeight);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(view);
    scroll->setObjectName(QStringLiteral("pickerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column follow the width of the scroll area and grow taller than it when the rows
    // need more room.
    scroll->setWidgetResizable(true);
    // Scrolled by dragging or the wheel, with no bar of its own, as on the device.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget();
    // Without this a child widget does not paint its palette's Window colour, and the white set
    // below would not show.
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, Qt::white);
    column->setPalette(palette);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (header)
        layout->addWidget(header);
    for (PickerRow* row : rows)
        layout->addWidget(row);
    if (rows.empty()) {
        auto* note = new QLabel(empty);
        note->setObjectName(QStringLiteral("pickerEmpty"));
        note->setAlignment(Qt::AlignCenter);
        note->setMinimumHeight(88);
        QPalette grey = note->palette();
        grey.setColor(QPalette::WindowText, QColor(0x8e, 0x8e, 0x93));
        note->setPalette(grey);
        layout->addWidget(note);
    }
    // Takes up the height left over, so a few rows stay together at the top instead of spreading
    // down the screen.
    layout->addStretch(1);
    // Handed over only once the column has its layout; a layout added later would leave the column
    // without a proper size.
    scroll->setWidget(column);
    outer->addWidget(scroll);
    return view;
}

} // namespace

PeoplePickerListScreen::PeoplePickerListScreen(std::weak_ptr<PickerChoices> picker)
    : m_picker(std::move(picker)) {
    setTitle(localized("All Contacts"));
}

void PeoplePickerListScreen::loadView() {
    TableViewController::loadView();
    TableView* table = tableView();
    if (!table)
        return;
    table->resize(kScreenWidth, applicationFrame().height() - kNavigationBarHeight);
    table->setRowHeight(kPickerRowHeight);
    auto picker = m_picker.lock();
    // One look at load time is enough, as the picker's list is fixed when the picker is made. A
    // picker already gone is treated like an empty book.
    if (picker && !picker->listedPeople().empty())
        return;
    // A child of the viewport, which frees it. No layout places it there, hence the explicit
    // geometry: full width, two rows high.
    auto* note = new QLabel(localized("No Contacts"), table->viewport());
    note->setObjectName(QStringLiteral("pickerEmpty"));
    note->setAlignment(Qt::AlignCenter);
    note->setGeometry(0, 0, kScreenWidth, 2 * kPickerRowHeight);
    QPalette grey = note->palette();
    grey.setColor(QPalette::WindowText, QColor(0x8e, 0x8e, 0x93));
    note->setPalette(grey);
}

void PeoplePickerListScreen::viewDidLoad() {
    navigationItem().setRightBarButtonItem(BarButtonItem::initWithBarButtonSystemItem(
        UIBarButtonSystemItemCancel, this, &PeoplePickerListScreen::cancelTapped));
}

int PeoplePickerListScreen::numberOfRowsInSection(TableView&, int) {
    auto picker = m_picker.lock();
    // With the picker gone the table is simply empty.
    return picker ? int(picker->listedPeople().size()) : 0;
}

TableViewCell* PeoplePickerListScreen::cellForRowAtIndexPath(TableView& table,
                                                             const IndexPath& indexPath) {
    // The cast relies on PickerCell's identifier being used for no other kind of cell in this
    // table.
    auto* cell = static_cast<PickerCell*>(
        table.dequeueReusableCellWithIdentifier(PickerCell::kReuseIdentifier));
    if (!cell)
        cell = new PickerCell(); // the table adopts it
    auto picker = m_picker.lock();
    const auto row = std::size_t(indexPath.row);
    // Set in every case, even to nothing: a reused cell still carries the name of the person it
    // showed before.
    cell->setText(picker && row < picker->listedPeople().size() ? picker->listedNameAt(row)
                                                                : QString());
    return cell;
}

void PeoplePickerListScreen::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    auto picker = m_picker.lock();
    if (!picker || std::size_t(indexPath.row) >= picker->listedPeople().size())
        return;
    // The person is captured, not the row number, so the queued action needs no second lookup in
    // the list.
    const ABRecordRef person = picker->listedPeople()[std::size_t(indexPath.row)];
    afterTap(m_picker, [person](PickerChoices& p) { p.selectPerson(person); });
}

std::vector<PickerCell*> PeoplePickerListScreen::visibleRows() {
    std::vector<PickerCell*> rows;
    TableView* table = tableView();
    if (!table)
        return rows;
    for (const IndexPath& ip : table->indexPathsForVisibleRows())
        if (auto* cell = static_cast<PickerCell*>(table->cellForRowAtIndexPath(ip)))
            rows.push_back(cell);
    return rows;
}

PickerCell* PeoplePickerListScreen::showRow(int index) {
    TableView* table = tableView();
    // Valid places run from 0 to one less than the number of rows; the picker's people are all in
    // section 0.
    if (!table || index < 0 || index >= table->totalNumberOfRows())
        return nullptr;
    // Must come before the cell is asked for, because the table makes cells only for rows in view.
    table->scrollToRowAtIndexPath(IndexPath{0, index});
    return static_cast<PickerCell*>(table->cellForRowAtIndexPath(IndexPath{0, index}));
}

void PeoplePickerListScreen::cancelTapped() {
    afterTap(m_picker, [](PickerChoices& p) { p.cancel(); });
}

std::vector<PeoplePickerPersonScreen::Row>
displayedValues(const ABRecordRef& person, const std::vector<ABPropertyID>& properties) {
    // The words are only marked for translation here; localized translates them on each call, so
    // this map, built once, holds no particular language.
    static const std::map<ABPropertyID, const char*> names = {
        {kABPersonFirstNameProperty, QT_TRANSLATE_NOOP("Velloro", "first")},
        {kABPersonLastNameProperty, QT_TRANSLATE_NOOP("Velloro", "last")},
        {kABPersonMiddleNameProperty, QT_TRANSLATE_NOOP("Velloro", "middle")},
        {kABPersonPrefixProperty, QT_TRANSLATE_NOOP("Velloro", "prefix")},
        {kABPersonSuffixProperty, QT_TRANSLATE_NOOP("Velloro", "suffix")},
        {kABPersonNicknameProperty, QT_TRANSLATE_NOOP("Velloro", "nickname")},
        {kABPersonOrganizationProperty, QT_TRANSLATE_NOOP("Velloro", "company")},
        {kABPersonFormattedNameProperty, QT_TRANSLATE_NOOP("Velloro", "name")},
    };
    std::vector<PeoplePickerPersonScreen::Row> rows;
    // Rows follow the order of properties, then that of each list: mail, phone for a person with
    // one address and two numbers gives three rows, the address first. A value that is neither a
    // list nor a string gives no row.
    for (ABPropertyID property : properties) {
        const PropertyValue value = ABRecordCopyValue(person, property);
        if (value.isMultiValue()) {
            const ABMultiValueRef list = value.multiValue();
            // The value's identifier is kept, not its index i, since selectValue matches on it and
            // the delegate receives it.
            for (int i = 0; i < list->count(); ++i)
                rows.push_back({property, list->identifierAtIndex(i),
                                Bundle::mainBundle().localizedStringForKey(list->labelAtIndex(i)),
                                list->valueAtIndex(i)});
        } else if (value.isString()) {
            // A property missing from the map still gets its row, with an empty label.
            auto it = names.find(property);
            rows.push_back({property, kABMultiValueInvalidIdentifier,
                            it != names.end() ? localized(it->second) : QString(), value.string()});
        }
    }
    return rows;
}

// m_rows is computed from m_person, into which person has already been moved. This works because
// m_person is declared before m_rows in the class; swapping the two would read a reference not yet
// set. m_phonesOnly holds for the phone property alone: phone with mail makes it false.
PeoplePickerPersonScreen::PeoplePickerPersonScreen(std::weak_ptr<PickerChoices> picker,
                                                   ABRecordRef person,
                                                   const std::vector<ABPropertyID>& properties)
    : m_picker(std::move(picker)), m_person(std::move(person)),
      m_rows(displayedValues(m_person, properties)),
      m_phonesOnly(properties == std::vector<ABPropertyID>{kABPersonPhoneProperty}) {
    setTitle(localized("Info"));
}

// Needs a person that is not null, which selectPerson has checked before making this screen.
void PeoplePickerPersonScreen::loadView() {
    auto* header = new QWidget();
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(14, 14, 14, 10);
    auto* name = new QLabel(PickerChoices::listedName(m_person), header);
    name->setObjectName(QStringLiteral("personName"));
    QFont big = name->font();
    big.setBold(true);
    // Relative to the default font: 10 points become 13.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    name->setFont(big);
    name->setWordWrap(true);
    headerLayout->addWidget(name);
    // Someone listed by the organization's name would otherwise have it shown twice.
    if (!m_person->organization.isEmpty() && m_person->organization != name->text()) {
        auto* org = new QLabel(m_person->organization, header);
        org->setObjectName(QStringLiteral("personOrganization"));
        headerLayout->addWidget(org);
    }
    std::vector<PickerRow*> rows;
    for (const Row& value : m_rows) {
        auto* row = new PickerRow(value.label, value.text);
        // Copied out for the lambdas, which run long after this loop; they hold no pointer to the
        // screen or its rows.
        const ABPropertyID property = value.property;
        const ABMultiValueIdentifier identifier = value.identifier;
        std::weak_ptr<PickerChoices> weak = m_picker;
        // The row is also the context object, so the connection ends with it.
        QObject::connect(row, &PickerRow::clicked, row, [weak, property, identifier] {
            afterTap(weak, [property, identifier](PickerChoices& p) {
                p.selectValue(property, identifier);
            });
        });
        rows.push_back(row);
    }
    setView(makeColumn(header, rows,
                       m_phonesOnly ? localized("No phone numbers") : localized("No details")));
}

void PeoplePickerPersonScreen::viewDidLoad() {
    navigationItem().setRightBarButtonItem(BarButtonItem::initWithBarButtonSystemItem(
        UIBarButtonSystemItemCancel, this, &PeoplePickerPersonScreen::cancelTapped));
}

QList<PickerRow*> PeoplePickerPersonScreen::rows() {
    // Searches all levels below the view, as the rows sit inside the scroll area's column. The
    // view owns them, so the pointers last only as long as it does.
    return view()->findChildren<PickerRow*>();
}

void PeoplePickerPersonScreen::cancelTapped() {
    afterTap(m_picker, [](PickerChoices& p) { p.cancel(); });
}

} // namespace plat
