/*
 * Keeps an address book's people sorted by name and runs the stack of screens that shows them,
 * with a delegate deciding what each choice leads to. The constructor fills two parallel lists,
 * people and names, which the table, the searches by name and the row lookups all index alike.
 * Loading the view builds the list screen; choosing a person may push a second screen with that
 * person's values. Taps arrive through cancel, selectPerson and selectValue, which first take an
 * owning reference to the picker, because a delegate may drop it during the call.
 */
#include "platform/contacts/picker/PeoplePickerNavigationController.h"

#include "platform/contacts/picker/PeoplePickerScreens.h"
#include "platform/contacts/picker/PickerCell.h"
#include "platform/contacts/picker/PickerRow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace plat {
namespace {

// Pickers made so far, for automation to find the one on screen.
std::vector<std::weak_ptr<PeoplePickerNavigationController>>& pickers() {
    // Weak entries, so being listed here keeps no picker alive; expired ones are cleared out when
    // the next picker builds its stack.
    static std::vector<std::weak_ptr<PeoplePickerNavigationController>> all;
    return all;
}

// Used by shownProperties when the application has set nothing usable.
const std::vector<ABPropertyID> kDefaultProperties = {kABPersonPhoneProperty,
                                                      kABPersonEmailProperty};

} // namespace

PeoplePickerNavigationController::PeoplePickerNavigationController()
    : PeoplePickerNavigationController(AddressBook::load()) {}

// A null book becomes one read from empty data, so m_book is set in either case. The order is
// worked out once, here; m_listed and m_names are not changed afterwards, and entry i of one must
// go on matching entry i of the other.
PeoplePickerNavigationController::PeoplePickerNavigationController(
    std::shared_ptr<AddressBook> book)
    : m_book(book ? std::move(book) : AddressBook::fromData(QByteArray())) {
    const std::vector<ABRecordRef>& people = m_book->people();
    // Names in the order their readers expect; without a locale, as in English, not by code.
    // Each name is made and keyed once: a book of 100,000 is sorted by comparing keys.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Runs of digits compare as numbers: "Team 9" comes before "Team 10".
    collator.setNumericMode(true);
    std::vector<QString> names;
    std::vector<QCollatorSortKey> keys;
    names.reserve(people.size());
    keys.reserve(people.size());
    for (const ABRecordRef& person : people) {
        names.push_back(listedName(person));
        keys.push_back(collator.sortKey(names.back()));
    }
    // Positions are sorted instead of the people themselves, since names, keys and people share
    // one index. Names Cy, Al, Bo give the order 1, 2, 0. The sort is stable, so people with equal
    // keys stay in the order of the book.
    std::vector<std::size_t> order(people.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b]) < 0;
    });
    m_listed.reserve(people.size());
    m_names.reserve(people.size());
    for (std::size_t i : order) {
        m_listed.push_back(people[i]);
        // Each position occurs once in order, so no name is moved from twice.
        m_names.push_back(std::move(names[i]));
    }
}

PeoplePickerNavigationController::~PeoplePickerNavigationController() = default;

void PeoplePickerNavigationController::setPeoplePickerDelegate(
    std::weak_ptr<ABPeoplePickerNavigationControllerDelegate> delegate) {
    m_delegate = std::move(delegate);
}

std::shared_ptr<ABPeoplePickerNavigationControllerDelegate>
PeoplePickerNavigationController::peoplePickerDelegate() const {
    return m_delegate.lock();
}

void PeoplePickerNavigationController::setDisplayedProperties(const Array& properties) {
    // Replaces the earlier choice whole. A person's screen already pushed keeps its rows, as it
    // was given its properties when it was made.
    m_displayedProperties.clear();
    for (const Value& v : properties) {
        if (!v.isInteger() ||
            ABPersonGetTypeOfProperty(ABPropertyID(v.toInteger())) == ABPropertyType::Invalid) {
            logError(QStringLiteral("people picker: %1 is not a property of a person; not shown")
                         .arg(describe(v)));
            continue;
        }
        m_displayedProperties.push_back(v);
    }
}

Array PeoplePickerNavigationController::displayedProperties() const {
    return m_displayedProperties;
}

std::vector<ABPropertyID> PeoplePickerNavigationController::shownProperties() const {
    std::vector<ABPropertyID> shown;
    for (const Value& v : m_displayedProperties) {
        const auto id = ABPropertyID(v.toInteger());
        // A property named twice is shown once, at its first place: phone, mail, phone gives
        // phone, mail. displayedProperties still returns the repeat.
        if (std::find(shown.begin(), shown.end(), id) == shown.end())
            shown.push_back(id);
    }
    // Also reached when every element given was rejected.
    return shown.empty() ? kDefaultProperties : shown;
}

bool PeoplePickerNavigationController::takesTaps() const {
    // Asked when a queued tap comes to run, not when the finger lifts.
    return isOnScreen();
}

ABRecordRef PeoplePickerNavigationController::personListed(const QString& name) const {
    // Among people with the very same name, this finds the one earliest in the book, as the stable
    // sort left them.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return m_listed[i];
    return nullptr;
}

void PeoplePickerNavigationController::loadView() {
    NavigationController::loadView();
    ensureStack();
}

void PeoplePickerNavigationController::ensureStack() {
    // m_list doubles as the mark that the stack is built, so a second load neither registers the
    // picker again nor resets its screens.
    if (m_list)
        return;
    auto& all = pickers();
    std::erase_if(all, [](const auto& w) { return w.expired(); });
    // By now the picker has a shared owner for weak pointers to refer to; while its constructor
    // runs there is none yet.
    all.push_back(weakly(this));
    m_list = std::make_shared<PeoplePickerListScreen>(weakly(this));
    setViewControllers({m_list});
}

std::shared_ptr<PeoplePickerListScreen> PeoplePickerNavigationController::listScreen() const {
    return m_list;
}

ABRecordRef PeoplePickerNavigationController::shownPerson() const {
    // The cast gives null while the list is on top.
    auto screen = std::dynamic_pointer_cast<PeoplePickerPersonScreen>(topViewController());
    return screen ? screen->person() : nullptr;
}

void PeoplePickerNavigationController::cancel() {
    auto keep = retained(this); // the delegate may close the picker and drop it
    // A delegate that has been freed counts as none.
    if (auto delegate = m_delegate.lock()) {
        delegate->peoplePickerNavigationControllerDidCancel(*this);
        return;
    }
    // Nobody to close it: the picker goes itself, so the user is never stuck under it.
    if (presentingViewController())
        dismissModalViewControllerAnimated(true);
}

bool PeoplePickerNavigationController::selectPerson(const ABRecordRef& person) {
    if (!person) {
        logError(QStringLiteral("people picker: no person to select"));
        return false;
    }
    auto keep = retained(this);
    // Called for its effect: loading the view builds the stack that the person's screen is pushed
    // on.
    view();
    // Stays true without a delegate, so the values are then shown.
    bool goOn = true;
    if (auto delegate = m_delegate.lock())
        goOn = delegate->peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(*this,
                                                                                            person);
    if (!goOn)
        return false;
    // Keeps the stack at two screens at most: choosing B while A is shown goes from list, A to
    // list, then to list, B.
    if (viewControllers().size() > 1)
        popToRootViewControllerAnimated(false);
    pushViewControllerAnimated(
        std::make_shared<PeoplePickerPersonScreen>(weakly(this), person, shownProperties()), true);
    return true;
}

bool PeoplePickerNavigationController::selectValue(ABPropertyID property,
                                                   ABMultiValueIdentifier identifier) {
    auto screen = std::dynamic_pointer_cast<PeoplePickerPersonScreen>(topViewController());
    if (!screen) {
        logError(QStringLiteral("people picker: no person is shown to select a value of"));
        return false;
    }
    const auto& rows = screen->values();
    // Only a value that has a row on the shown screen is accepted. A single-valued property
    // matches with the invalid identifier, which its row carries too.
    const bool shown = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return row.property == property && row.identifier == identifier;
    });
    if (!shown) {
        logError(QStringLiteral("people picker: %1 shows no value %2 of property %3")
                     .arg(listedName(screen->person()))
                     .arg(identifier)
                     .arg(property));
        return false;
    }
    auto keep = retained(this);
    const ABRecordRef person = screen->person();
    // The answer is only handed back. False can therefore mean a refusal, no delegate, or a value
    // not shown.
    if (auto delegate = m_delegate.lock())
        return delegate
            ->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
                *this, person, property, identifier);
    return false;
}

PickerCell* PeoplePickerNavigationController::rowForPerson(const QString& name) {
    view();
    const auto found = std::find(m_names.begin(), m_names.end(), name);
    if (found == m_names.end())
        return nullptr;
    // A place in m_names is also the row number, since the table reads its rows in the same order.
    return m_list->showRow(int(found - m_names.begin()));
}

PickerRow* PeoplePickerNavigationController::rowForValue(const QString& text) {
    auto screen = std::dynamic_pointer_cast<PeoplePickerPersonScreen>(topViewController());
    if (!screen)
        return nullptr;
    // Compares the value's text, not its label; the first of two equal texts is given.
    for (PickerRow* row : screen->rows())
        if (row->text() == text)
            return row;
    return nullptr;
}

QWidget* PeoplePickerNavigationController::cancelButton() {
    view();
    NavigationBar* bar = navigationBar();
    if (!bar)
        return nullptr;
    QWidget* button = bar->rightButton();
    return button;
}

std::shared_ptr<PeoplePickerNavigationController> PeoplePickerNavigationController::openPicker() {
    std::shared_ptr<PeoplePickerNavigationController> open;
    // The loop runs to the end, so if several pickers qualify, the one registered last is
    // returned.
    for (const auto& weak : pickers())
        if (auto p = weak.lock(); p && p->isOnScreen() && p->presentingViewController())
            open = p;
    return open;
}

} // namespace plat
