#include "platform/ui/automation/AreaVerbs.h"

#include "platform/contacts/picker/PeoplePickerNavigationController.h"
#include "platform/contacts/picker/PeoplePickerScreens.h"
#include "platform/contacts/picker/PickerCell.h"
#include "platform/contacts/picker/PickerRow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/automation/Lookup.h"
#include "platform/ui/automation/VerbRegistry.h"

#include <QCoreApplication>
#include <QScrollArea>

namespace {

using namespace plat;
using namespace plat::automation;

// Brings a value's row into the scrolled part of the person's screen, as the user would scroll
// to it.
void scrollTo(QWidget* row) {
    for (QWidget* w = row->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(row);
            return;
        }
}

StepResult pickContact(const Step& step) {
    const QString& name = step.args[0];
    const QString& number = step.args[1];
    auto picker = PeoplePickerNavigationController::openPicker();
    if (!picker)
        return StepResult::fail(QStringLiteral("no people picker is open"));
    if (picker->shownPerson()) {
        picker->popToRootViewControllerAnimated(false);
        finishTransitions();
    }
    // Scrolled into view by the picker, as the user would scroll to it.
    PickerCell* row = picker->rowForPerson(name);
    if (!row) {
        // The first names of the list, enough to see what it holds.
        constexpr std::size_t kNamed = 10;
        const std::size_t count = picker->listedPeople().size();
        QStringList listed;
        for (std::size_t i = 0; i < std::min(count, kNamed); ++i)
            listed << quoted(picker->listedNameAt(i));
        if (count > kNamed)
            listed << QStringLiteral("and %1 more").arg(count - kNamed);
        return StepResult::fail(QStringLiteral("the people picker lists no %1 (it lists %2)")
                                    .arg(quoted(name), listed.isEmpty()
                                                           ? QStringLiteral("nobody")
                                                           : listed.join(QStringLiteral(", "))));
    }
    QString why;
    if (!tap(row, &why))
        return StepResult::fail(why);
    // The tap acts once its event is done; then the person's screen slides in.
    QCoreApplication::processEvents();
    finishTransitions();
    if (!picker->shownPerson())
        return StepResult::ok(); // the delegate kept the picker on its list (or closed it)
    PickerRow* value = picker->rowForValue(number);
    if (!value) {
        QStringList shown;
        if (auto screen =
                std::dynamic_pointer_cast<PeoplePickerPersonScreen>(picker->topViewController()))
            for (const auto& shownValue : screen->values())
                shown << quoted(shownValue.text);
        return StepResult::fail(
            QStringLiteral("%1 has no phone number %2 (it has %3)")
                .arg(quoted(name), quoted(number),
                     shown.isEmpty() ? QStringLiteral("none") : shown.join(QStringLiteral(", "))));
    }
    scrollTo(value);
    if (!tap(value, &why))
        return StepResult::fail(why);
    return StepResult::ok();
}

StepResult cancelPicker(const Step&) {
    auto picker = PeoplePickerNavigationController::openPicker();
    if (!picker)
        return StepResult::fail(QStringLiteral("no people picker is open"));
    QString why;
    if (!tap(picker->cancelButton(), &why))
        return StepResult::fail(why);
    return StepResult::ok();
}

} // namespace

void plat::registerPickerVerbs() {
    registerVerb(QStringLiteral("pick-contact"), QStringLiteral("PERSON NUMBER"), pickContact);
    registerVerb(QStringLiteral("cancel-picker"), QString(), cancelPicker);
}
